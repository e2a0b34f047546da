#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The on-screen keyboard, with a tooltip. It never takes the keyboard focus (the framework's
// keyboard asks for it), so a click on it leaves the host's own shortcuts working.
class BirdsMidiKeys : public juce::MidiKeyboardComponent, public juce::SettableTooltipClient
{
public:
    BirdsMidiKeys (juce::MidiKeyboardState& state, Orientation orientation)
        : juce::MidiKeyboardComponent (state, orientation)
    {
        setWantsKeyboardFocus (false);
        setMouseClickGrabsKeyboardFocus (false);
    }
};
