#pragma once

// Short names for the MIDI messages the tests play.

#include <juce_audio_basics/juce_audio_basics.h>

namespace testmidi
{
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
} // namespace testmidi
