#pragma once

// One note played on a prepared processor, for tests that ask whether an instrument still plays.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Plays middle C from the first frame for `blocks` blocks of `blockSize` frames and returns the
// loudest sample; every sample must be a number.
inline float playedPeak (juce::AudioProcessor& processor, int blockSize, int blocks)
{
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    float peak = 0.0f;
    for (int block = 0; block < blocks; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 120), 0);
        processor.processBlock (buffer, midi);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const float sample = buffer.getSample (c, i);
                if (! std::isfinite (sample))
                {
                    ADD_FAILURE() << "block " << block << ", frame " << i << " is " << sample;
                    return -1.0f;
                }
                peak = std::max (peak, std::abs (sample));
            }
    }
    return peak;
}
