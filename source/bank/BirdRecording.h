#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// One recording of the bank: identity, texts for the editor and the decoded mono audio.
struct BirdRecording
{
    juce::String id;
    juce::String name;
    juce::String scientific;
    juce::String credit;
    juce::AudioBuffer<float> audio; // exactly one channel
    double sampleRate = 0.0;
};
