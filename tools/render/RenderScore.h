#pragma once

// What the render tool plays: the notes of a standard MIDI file, one held note, or a short
// built-in demo phrase, as MIDI messages stamped in seconds.

#include <juce_audio_basics/juce_audio_basics.h>

namespace render
{
struct Score
{
    juce::MidiMessageSequence events; // time stamps in seconds
    double end = 0.0;                 // seconds: the last event
};

// Every channel event of every track of a standard MIDI file, tempo map applied. Throws
// std::runtime_error with a one-line reason when the file cannot be used.
Score readMidiFile (const juce::File& file);

// A single note held for `seconds`, then released.
Score heldNote (int note, int velocity, double seconds);

// A few bars that show the voice over an octave and a half: a rising arpeggio and a long top note.
Score demoPhrase (int velocity);
} // namespace render
