#pragma once

// A whole plug-in processor on a small test bank, played through the host's interface.

#include "processor/BirdsProcessor.h"
#include "support/TestBanks.h"

#include <vector>

namespace testbanks
{
struct ProcessorRig
{
    explicit ProcessorRig (std::vector<Entry> entries = { floatEntry ("flat-bird", flat (48000)) },
                           double sampleRate = 48000.0)
        : processor (languageFile.getFile(), make (entries))
    {
        processor.prepareToPlay (sampleRate, 512);
    }

    // Through the parameter, as a host or the editor sets it.
    void set (const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::AudioBuffer<float> play (int frames, juce::MidiBuffer midi = {}, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, frames);
        processor.processBlock (out, midi);
        return out;
    }

    juce::AudioBuffer<float> play (int frames, const juce::MidiMessage& message, int at = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, at);
        return play (frames, midi);
    }

    // The newest voice playing this note on this channel, or null.
    const birdsEngine::Voice* voiceFor (int channel, int note) const
    {
        const birdsEngine::Voice* newest = nullptr;
        for (const auto& v : processor.getEngine().getVoices().voices())
            if (v.recording != nullptr && v.channel == channel && v.note == note
                && (newest == nullptr || v.serial > newest->serial))
                newest = &v;
        return newest;
    }

    int pendingEditorEvents() const { return processor.getEngine().getEditorQueue().pending(); }

    juce::TemporaryFile languageFile { ".txt" };
    BirdsProcessor processor;
};
} // namespace testbanks
