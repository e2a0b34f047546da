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

    // How often the framework's keyboard looks for keys to redraw (it polls the key state on a timer
    // of its own, 20 times a second, which it keeps to itself): slower while the editor is idle.
    void pollEvery (int milliseconds)
    {
        auto& poll = (juce::Timer&) *this; // an inaccessible base: only this cast reaches it
        if (poll.getTimerInterval() != milliseconds)
            poll.startTimer (milliseconds);
    }
};
