#include "StateDamage.h"
#include "StateFixture.h"
#include "support/Watchdog.h"

// Seeded random damage to a real saved state, each copy handed to setStateInformation: none may crash
// or hang the process, every parameter stays a number in its range and the output stays finite.

namespace
{
using namespace statetests;

using StateMutation = StateTest;

TEST_F (StateMutation, fiveThousandDamagedCopiesOfASavedStateLeaveTheInstrumentPlaying)
{
    auto source = makeProcessor();
    setDistinctValues (*source);
    const auto original = saved (*source);

    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    std::mt19937 random (22);
    {
        const Watchdog watchdog (std::chrono::seconds (30), "5000 damaged copies of a saved state");
        for (int round = 0; round < 5000; ++round)
        {
            restore (*processor, statedamage::damaged (original, random));

            for (auto* parameter : processor->getParameters())
            {
                const float value = parameter->getValue();
                ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << "round " << round << ": " << parameter->getName (20);
            }
            if (round % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + round % 24, (juce::uint8) 100), 0);
            processor->processBlock (buffer, midi);
            midi.clear();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "round " << round;
        }
    }

    restore (*processor, original);
    expectSameParameters (*source, *processor);
    EXPECT_GT (playNote (*processor), 0.01f);
}
} // namespace
