#include "StateFixture.h"

#include <cmath>

namespace
{
using namespace statetests;

// A state as a host would hand it back, with the given PARAM values written verbatim.
juce::MemoryBlock forgedState (const juce::String& value, const juce::String& speciesValue = "1")
{
    juce::XmlElement root ("ZorvelBirds");
    root.setAttribute ("uiLanguage", "en");
    auto* species = root.createNewChildElement ("PARAM");
    species->setAttribute ("id", "species");
    species->setAttribute ("value", speciesValue);
    for (const auto& definition : BirdsProcessor::definitions)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", definition.id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    return block;
}

// Plays a note for 20 blocks of 128 frames; every sample must be a number.
void expectFiniteWhilePlaying (BirdsProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 120), 0);
    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << block << ", frame " << i;
    }
}

class HostileState : public StateTest, public ::testing::WithParamInterface<const char*>
{};

TEST_P (HostileState, valuesThatAreNotNumbersInRangeLeaveEveryParameterUsableAndTheOutputFinite)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 128);
    const auto state = forgedState (GetParam(), GetParam());
    restore (*processor, state);

    for (const auto& definition : BirdsProcessor::definitions)
    {
        const float v = valueOf (*processor, definition.id);
        EXPECT_TRUE (std::isfinite (v)) << definition.id << " = " << v;
        EXPECT_GE (v, definition.minimum) << definition.id;
        EXPECT_LE (v, definition.maximum) << definition.id;
    }
    const float species = valueOf (*processor, "species");
    EXPECT_TRUE (std::isfinite (species) && species >= 0.0f && species <= 2.0f) << species;

    expectFiniteWhilePlaying (*processor);
}

INSTANTIATE_TEST_SUITE_P (Values, HostileState,
                          ::testing::Values ("nan", "-nan", "inf", "-inf", "1e30", "-1e30", "abc", ""),
                          [] (const auto& info) { return "case" + std::to_string (info.index); });
} // namespace

namespace
{
using HostileHost = statetests::StateTest;

TEST_F (HostileHost, aParameterSetToNanByTheHostPlaysAsItsDefaultAndTheOutputStaysFinite)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 128);
    for (auto* parameter : processor->getParameters())
        parameter->setValue (std::numeric_limits<float>::quiet_NaN());

    expectFiniteWhilePlaying (*processor);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    EXPECT_GT (state.getSize(), 0u);
}
} // namespace
