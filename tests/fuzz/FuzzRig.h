#pragma once

// The instrument as the harnesses drive it: one processor over a small bank, kept for the whole
// run (as a host keeps an instance while it plays), with its language file in a folder of its own.
// The rig lives until the process ends: destroyed among the static objects at exit, the framework
// would shut down after lists of its own that are already gone.

#include "fuzz/FuzzChecks.h"
#include "support/TestBanks.h"

#include "processor/BirdsProcessor.h"

#include <cstdlib>
#include <memory>

namespace birdsFuzz
{
// Two birds the instrument knows and one it does not: a sine, a flat float recording and a short one.
inline std::shared_ptr<const BirdBank> smallBank()
{
    using namespace testbanks;
    return make ({ entry ("ramphastos-toco", sine (4800, 660.0, 48000.0)),
                   floatEntry ("pavo-cristatus", flat (9600, 0.9f), 44100.0),
                   entry ("not-a-known-bird", sine (64, 3000.0, 22050.0, 1.0f), 22050.0) });
}

// The framework, started once and never shut down (see above).
inline void startFramework()
{
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);
}

struct Rig
{
    // The one rig of the process; its folder goes when the process ends.
    static Rig& get()
    {
        static Rig* rig = [] {
            startFramework();
            auto* made = new Rig();
            std::atexit ([] { get().folder.deleteRecursively(); });
            return made;
        }();
        return *rig;
    }

    Rig()
    {
        folder.createDirectory();
        processor = std::make_unique<BirdsProcessor> (folder.getChildFile ("language.txt"), smallBank());
        processor->prepareToPlay (48000.0, 512);
    }

    // Plays `blocks` blocks of `frames` with a note held from the first, checking every sample.
    void playNote (int frames, int blocks)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
            processor->processBlock (buffer, midi);
            checkOutput (buffer, frames);
        }
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processor->processBlock (buffer, off);
    }

    juce::File folder = juce::File::createTempFile ("birds-fuzz");
    std::unique_ptr<BirdsProcessor> processor;
};
} // namespace birdsFuzz
