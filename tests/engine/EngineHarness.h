#pragma once

// An engine on a small test bank, played block by block through its public interface, and its
// voices on their own for stepping the voice sum frame by frame beside it.

#include "engine/BirdsEngine.h"
#include "support/MidiShorthand.h"
#include "support/TestBanks.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace enginetest
{
using Voice = birdsEngine::Voice;
using ParameterValues = birdsEngine::ParameterValues;

constexpr double rate = 48000.0;

using namespace testmidi;
using testbanks::flat;
using testbanks::floatEntry;

// Where a parameter's value sits in a reading: "species" or a row of the table.
inline float& valueOf (ParameterValues& values, const char* id)
{
    if (std::strcmp (id, BirdsEngine::speciesId) == 0)
        return values.species;
    for (size_t row = 0; row < BirdsEngine::definitions.size(); ++row)
        if (std::strcmp (id, BirdsEngine::definitions[row].id) == 0)
            return values.rows[row];
    throw std::invalid_argument (id);
}

// One engine on its own bank, prepared at `sampleRate` unless told otherwise.
struct Rig
{
    explicit Rig (std::vector<testbanks::Entry> entries, double sampleRate = rate, bool prepare = true)
        : engine (testbanks::make (entries))
    {
        if (prepare)
            engine.prepare (sampleRate, values);
    }

    explicit Rig (double sampleRate = rate, bool prepare = true)
        : Rig ({ floatEntry ("flat-bird", flat (48000)) }, sampleRate, prepare)
    {}

    // The value the engine reads at its next block, exactly.
    void set (const char* id, float value) { valueOf (values, id) = value; }

    // Renders `frames` frames, stereo unless `channels` says otherwise, with the given MIDI.
    juce::AudioBuffer<float> play (int frames, juce::MidiBuffer midi = {}, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, frames);
        engine.process (out, midi, values);
        return out;
    }

    juce::AudioBuffer<float> play (int frames, const juce::MidiMessage& message, int at = 0, int channels = 2)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, at);
        return play (frames, midi, channels);
    }

    // One message applied at once, outside any block.
    void midi (const juce::MidiMessage& message, int species = 0, bool fromEditor = false)
    {
        engine.midiEvent (message, species, fromEditor);
    }

    const std::array<Voice, BirdsEngine::voiceCount>& voices() const { return engine.getVoices().voices(); }
    const birdsEngine::NoteRouter& router() const { return engine.getNoteRouter(); }
    const birdsEngine::OutputChain& chain() const { return engine.getChain(); }
    birdsEngine::EditorQueue& queue() { return engine.getEditorQueue(); }

    int busy() const
    {
        int n = 0;
        for (const auto& v : voices())
            n += v.recording != nullptr ? 1 : 0;
        return n;
    }

    const Voice* voiceFor (int channel, int note) const
    {
        const Voice* newest = nullptr;
        for (const auto& v : voices())
            if (v.recording != nullptr && v.channel == channel && v.note == note
                && (newest == nullptr || v.serial > newest->serial))
                newest = &v;
        return newest;
    }

    ParameterValues values = ParameterValues::defaults();
    BirdsEngine engine;
};

// The voices and the note router without the chain, put together as the engine puts them, so that
// the voice sum can be stepped frame by frame (nextSample) or a span at a time (renderVoices).
struct VoiceRig
{
    explicit VoiceRig (std::vector<testbanks::Entry> entries, double sampleRate = rate)
        : pool (testbanks::make (entries))
    {
        pool.prepare (sampleRate);
        apply();
    }

    void set (const char* id, float value)
    {
        valueOf (values, id) = value;
        apply();
    }

    void midi (const juce::MidiMessage& message, int species = 0, bool fromEditor = false)
    {
        router.midiEvent (message, species, fromEditor);
    }

    ParameterValues values = ParameterValues::defaults();
    birdsEngine::Controls controls;
    birdsEngine::VoicePool pool;
    birdsEngine::ControllerMap controllers;
    birdsEngine::NoteRouter router { pool, controls, controllers };

private:
    void apply()
    {
        controls.read (values, true);
        pool.setControls (controls.effective (BirdsEngine::glideRow), controls.effective (BirdsEngine::attackRow));
    }
};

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
} // namespace enginetest
