#pragma once

// A processor on a small test bank, with a probe into its running state and helpers to play it.

#include "processor/BirdsProcessor.h"
#include "support/TestBanks.h"

#include <cmath>
#include <vector>

struct BirdsProcessorProbe
{
    using Voice = birdsEngine::Voice;
    using LinearRamp = birdsEngine::LinearRamp;

    static BirdsEngine& engine (BirdsProcessor& p) { return p.engine; }
    static std::array<Voice, BirdsProcessor::voiceCount>& voices (BirdsProcessor& p)
    {
        return engine (p).voices.voices();
    }
    static float nextSample (BirdsProcessor& p, double modulation) { return engine (p).voices.nextSample (modulation); }
    static void renderVoices (BirdsProcessor& p, const double* modulation, float* sum, int frames)
    {
        engine (p).voices.renderVoices (modulation, sum, frames);
    }
    static void midi (BirdsProcessor& p, const juce::MidiMessage& m, int species, bool fromEditor)
    {
        engine (p).midiEvent (m, species, fromEditor);
    }
    static double sampleRate (BirdsProcessor& p) { return engine (p).sampleRate(); }
    static const juce::AudioBuffer<float>& echoLine (BirdsProcessor& p) { return engine (p).chain.echo.getLine(); }
    static float effective (BirdsProcessor& p, int row) { return engine (p).controls.effective (row); }
    static float controller (BirdsProcessor& p, int row) { return engine (p).controls.controller (row); }
    static std::uint32_t hostCount (BirdsProcessor& p, int channel, int note)
    {
        return engine (p).router.hostCount (channel, note);
    }
    static std::uint32_t guiCount (BirdsProcessor& p, int channel, int note)
    {
        return engine (p).router.editorCount (channel, note);
    }
    static std::uint16_t hostMask (BirdsProcessor& p, int note) { return engine (p).router.hostHolds (note); }
    static bool sustain (BirdsProcessor& p, int channel) { return engine (p).router.sustained (channel); }
    static double pitchBend (BirdsProcessor& p, int channel) { return engine (p).voices.pitchBend (channel); }
    static float stealResidual (BirdsProcessor& p) { return engine (p).voices.stealResidual(); }
    static float appliedSpace (BirdsProcessor& p) { return engine (p).chain.reverb.appliedSpace(); }
    static const LinearRamp& gainRamp (BirdsProcessor& p) { return engine (p).chain.gain.gain; }
    static const LinearRamp& delayRamp (BirdsProcessor& p) { return engine (p).chain.echo.time; }
    static const LinearRamp& toneRamp (BirdsProcessor& p) { return engine (p).chain.tone.coefficient; }
    static const LinearRamp& formant1Ramp (BirdsProcessor& p) { return engine (p).chain.formants.formant1; }
    static const LinearRamp& formant2Ramp (BirdsProcessor& p) { return engine (p).chain.formants.formant2; }
    static const LinearRamp& colourRamp (BirdsProcessor& p) { return engine (p).chain.formants.colour; }
    static const LinearRamp& driveRamp (BirdsProcessor& p) { return engine (p).chain.drive.amount; }
    static const LinearRamp& echoRamp (BirdsProcessor& p) { return engine (p).chain.echo.level; }
    static const LinearRamp& feedbackRamp (BirdsProcessor& p) { return engine (p).chain.echo.feedback; }
    static int pendingEditorEvents (BirdsProcessor& p) { return engine (p).queue.pending(); }
    static bool overflowFlag (BirdsProcessor& p) { return engine (p).queue.overflowed(); }

    // Puts an editor event with a chosen time stamp into the queue, as queueGui would.
    static bool pushEditorEvent (BirdsProcessor& p, const juce::MidiMessage& m, double time)
    {
        return engine (p).queue.push (m, time);
    }
};

namespace engine
{
using Probe = BirdsProcessorProbe;
using Voice = birdsEngine::Voice;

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
