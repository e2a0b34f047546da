#pragma once

// A processor on a small test bank, with a probe into its running state and helpers to play it.

#include "processor/BirdsProcessor.h"
#include "support/TestBanks.h"

#include <cmath>
#include <vector>

struct BirdsProcessorProbe
{
    using Voice = BirdsProcessor::Voice;

    static std::array<Voice, BirdsProcessor::voiceCount>& voices (BirdsProcessor& p) { return p.voices; }
    static float nextSample (BirdsProcessor& p, double modulation) { return p.nextSample (modulation); }
    static void renderVoices (BirdsProcessor& p, const double* modulation, float* sum, int frames)
    {
        p.renderVoices (modulation, sum, frames);
    }
    static void midi (BirdsProcessor& p, const juce::MidiMessage& m, int species, bool fromEditor)
    {
        p.midiEvent (m, species, fromEditor);
    }
    static double sampleRate (BirdsProcessor& p) { return p.sampleRate; }
    static const juce::AudioBuffer<float>& echoLine (BirdsProcessor& p) { return p.delay; }
    static float effective (BirdsProcessor& p, int row) { return p.effective (row); }
    static float controller (BirdsProcessor& p, int row) { return p.controllerValues[(size_t) row]; }
    static std::uint32_t hostCount (BirdsProcessor& p, int channel, int note)
    {
        return p.hostNoteCounts[channel - 1][note];
    }
    static std::uint32_t guiCount (BirdsProcessor& p, int channel, int note)
    {
        return p.guiNoteCounts[channel - 1][note];
    }
    static std::uint16_t hostMask (BirdsProcessor& p, int note) { return p.hostNotes[(size_t) note].load(); }
    static bool sustain (BirdsProcessor& p, int channel) { return p.sustain[(size_t) channel - 1]; }
    static double pitchBend (BirdsProcessor& p, int channel) { return p.pitchBend[(size_t) channel - 1]; }
    static float stealResidual (BirdsProcessor& p) { return p.stealResidual; }
    static float appliedSpace (BirdsProcessor& p) { return p.appliedSpace; }
    static float attackStep (BirdsProcessor& p) { return p.attackStep; }
    static double glideCoefficient (BirdsProcessor& p) { return p.glideCoefficient; }
    static const LinearRamp& gainRamp (BirdsProcessor& p) { return p.gainRamp; }
    static const LinearRamp& delayRamp (BirdsProcessor& p) { return p.delayRamp; }
    static const LinearRamp& toneRamp (BirdsProcessor& p) { return p.toneRamp; }
    static const LinearRamp& formant1Ramp (BirdsProcessor& p) { return p.formant1Ramp; }
    static const LinearRamp& formant2Ramp (BirdsProcessor& p) { return p.formant2Ramp; }
    static const LinearRamp& colourRamp (BirdsProcessor& p) { return p.colourRamp; }
    static const LinearRamp& driveRamp (BirdsProcessor& p) { return p.driveRamp; }
    static const LinearRamp& echoRamp (BirdsProcessor& p) { return p.echoRamp; }
    static const LinearRamp& feedbackRamp (BirdsProcessor& p) { return p.feedbackRamp; }
    static int pendingEditorEvents (BirdsProcessor& p) { return p.guiFifo.getNumReady(); }
    static bool overflowFlag (BirdsProcessor& p) { return p.guiOverflow.load(); }

    // Puts an editor event with a chosen time stamp into the queue, as queueGui would.
    static bool pushEditorEvent (BirdsProcessor& p, const juce::MidiMessage& m, double time)
    {
        int s1 = 0, n1 = 0, s2 = 0, n2 = 0;
        p.guiFifo.prepareToWrite (1, s1, n1, s2, n2);
        if (n1 + n2 == 0)
            return false;
        p.guiEvents[(size_t) (n1 > 0 ? s1 : s2)] = { m, time };
        p.guiFifo.finishedWrite (1);
        return true;
    }
};

namespace engine
{
using Probe = BirdsProcessorProbe;
using Voice = BirdsProcessor::Voice;

constexpr double rate = 48000.0;

// A recording of constant level: every frame reads the same value, which makes levels easy to follow.
inline std::vector<float> flat (int frames, float value = 0.5f)
{
    return std::vector<float> ((size_t) frames, value);
}

inline testbanks::Entry floatEntry (const juce::String& id, std::vector<float> samples, double sampleRate = rate)
{
    auto e = testbanks::entry (id, std::move (samples), sampleRate);
    e.bitsPerSample = 32; // float WAV: the samples come back exactly
    return e;
}

// One processor on its own bank, prepared at `sampleRate` unless told otherwise.
struct Rig
{
    explicit Rig (std::vector<testbanks::Entry> entries, double sampleRate = rate, bool prepare = true)
        : processor (languageFile.getFile(), testbanks::make (entries))
    {
        if (prepare)
            processor.prepareToPlay (sampleRate, 512);
    }

    explicit Rig (double sampleRate = rate, bool prepare = true)
        : Rig ({ floatEntry ("flat-bird", flat (48000)) }, sampleRate, prepare)
    {}

    void set (const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Stores the exact value the audio thread reads, bypassing the parameter's normalisation.
    void setRaw (const char* id, float value)
    {
        processor.getValueTreeState().getRawParameterValue (id)->store (value);
    }

    float raw (const char* id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    // Renders `frames` frames, stereo unless `channels` says otherwise, with the given MIDI.
    juce::AudioBuffer<float> play (int frames, juce::MidiBuffer midi = {}, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, frames);
        processor.processBlock (out, midi);
        return out;
    }

    juce::AudioBuffer<float> play (int frames, const juce::MidiMessage& message, int at = 0, int channels = 2)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, at);
        return play (frames, midi, channels);
    }

    std::array<Voice, BirdsProcessor::voiceCount>& voices() { return Probe::voices (processor); }

    int busy()
    {
        int n = 0;
        for (auto& v : voices())
            n += v.recording != nullptr ? 1 : 0;
        return n;
    }

    Voice* voiceFor (int channel, int note)
    {
        Voice* newest = nullptr;
        for (auto& v : voices())
            if (v.recording != nullptr && v.channel == channel && v.note == note
                && (newest == nullptr || v.serial > newest->serial))
                newest = &v;
        return newest;
    }

    juce::TemporaryFile languageFile { ".txt" };
    BirdsProcessor processor;
};

inline juce::MidiMessage on (int note, int channel = 1, juce::uint8 velocity = 127)
{
    return juce::MidiMessage::noteOn (channel, note, velocity);
}

inline juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

inline juce::MidiMessage cc (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

inline bool finiteAndNormal (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float v = buffer.getSample (c, i);
            if (! std::isfinite (v) || std::fpclassify (v) == FP_SUBNORMAL)
                return false;
        }
    return true;
}
} // namespace engine
