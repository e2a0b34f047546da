#include "processor/BirdsProcessor.h"

// The editor's side of the note path: the keyboard state's notes into the engine's queue, the
// listen button, and the host's notes mirrored on the on-screen keyboard. Message thread only.

namespace
{
constexpr float mirrorVelocity = 0.8f;
constexpr float previewVelocity = 0.9f;
constexpr int previewNoteNumber = 60; // the recording at its own pitch
} // namespace

void BirdsProcessor::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    queueGui (juce::MidiMessage::noteOn (channel, note, velocity));
}

void BirdsProcessor::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    queueGui (juce::MidiMessage::noteOff (channel, note));
}

void BirdsProcessor::queueGui (const juce::MidiMessage& message)
{
    if (syncingKeyboard)
        return; // the host-note mirror only shows notes, it never plays them
    engine.getEditorQueue().push (message, juce::Time::getMillisecondCounterHiRes());
}

void BirdsProcessor::previewNote (bool down)
{
    if (down)
        keyboardState.noteOn (previewChannel, previewNoteNumber, previewVelocity);
    else
        keyboardState.noteOff (previewChannel, previewNoteNumber, 0.0f);
}

void BirdsProcessor::syncKeyboardDisplay()
{
    syncingKeyboard = true;
    for (int note = 0; note < noteCount; ++note)
    {
        const bool held = engine.getNoteRouter().hostHolds (note) != 0;
        if (held != keyboardState.isNoteOn (mirrorChannel, note))
            keyboardState.processNextMidiEvent (held ? juce::MidiMessage::noteOn (mirrorChannel, note, mirrorVelocity)
                                                     : juce::MidiMessage::noteOff (mirrorChannel, note));
    }
    syncingKeyboard = false;
}
