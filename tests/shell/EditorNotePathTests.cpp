#include "support/MidiShorthand.h"
#include "support/ProcessorRig.h"

#include <gtest/gtest.h>

// The shell's side of the editor's notes: the keyboard state into the engine's queue, the listen
// button, the host's notes mirrored on the on-screen keyboard, and what is published to the editor.

using namespace testmidi;
using testbanks::ProcessorRig;

TEST (EditorEvents, theKeyboardStateFeedsTheQueue)
{
    ProcessorRig rig;
    rig.processor.getKeyboardState().noteOn (1, 67, 0.5f);
    EXPECT_EQ (rig.pendingEditorEvents(), 1);
    rig.play (16);
    auto* voice = rig.voiceFor (1, 67);
    ASSERT_NE (voice, nullptr);
    EXPECT_TRUE (voice->fromEditor);
    EXPECT_FLOAT_EQ (voice->velocity, 64.0f / 127.0f); // the message carries a 7-bit velocity
    rig.processor.getKeyboardState().noteOff (1, 67, 0.3f);
    rig.play (16);
    EXPECT_FALSE (voice->held);
}

TEST (EditorEvents, aKeyPlayedByBothTheKeyboardAndThePadEndsWithItsFirstNoteOff)
{
    // Both play on the editor's channel through the one keyboard state, which passes on a note-off
    // only for a key it holds: the first release is the only one the engine hears.
    ProcessorRig rig;
    auto& keys = rig.processor.getKeyboardState();
    keys.noteOn (BirdsProcessor::editorChannel, 64, 0.5f); // the on-screen keyboard
    keys.noteOn (BirdsProcessor::editorChannel, 64, 0.7f); // the pad
    rig.play (16);
    int sounding = 0;
    for (const auto& voice : rig.processor.getEngine().getVoices().voices())
        sounding += voice.recording != nullptr && voice.note == 64 && voice.held ? 1 : 0;
    ASSERT_EQ (sounding, 2);

    keys.noteOff (BirdsProcessor::editorChannel, 64, 0.0f);
    keys.noteOff (BirdsProcessor::editorChannel, 64, 0.0f);
    rig.play (16);
    for (const auto& voice : rig.processor.getEngine().getVoices().voices())
        if (voice.recording != nullptr)
        {
            EXPECT_FALSE (voice.held) << "voice " << voice.serial;
            EXPECT_GT (voice.releaseStep, 0.0f) << "voice " << voice.serial;
        }
    rig.play (4800);
    EXPECT_EQ (rig.processor.activity.load(), 0.0f);
}

TEST (EditorEvents, theListenButtonPlaysTheRecordingAtItsOwnPitchOnChannel16)
{
    ProcessorRig rig;
    rig.processor.previewNote (true);
    rig.play (50);
    auto* voice = rig.voiceFor (16, 60);
    ASSERT_NE (voice, nullptr);
    EXPECT_EQ (voice->position, 50.0);
    EXPECT_FLOAT_EQ (voice->velocity, std::round (0.9f * 127.0f) / 127.0f);
    rig.processor.previewNote (false);
    rig.play (1);
    EXPECT_FALSE (voice->held);
}

TEST (KeyboardMirror, showsHostNotesOnChannel15WithoutPlayingThem)
{
    ProcessorRig rig;
    rig.play (8, on (70, 4));
    rig.processor.syncKeyboardDisplay();
    auto& keys = rig.processor.getKeyboardState();
    EXPECT_TRUE (keys.isNoteOn (15, 70));
    EXPECT_EQ (rig.pendingEditorEvents(), 0);

    rig.play (8, off (70, 4));
    rig.processor.syncKeyboardDisplay();
    EXPECT_FALSE (keys.isNoteOn (15, 70));
    EXPECT_EQ (rig.pendingEditorEvents(), 0);
}

TEST (Activity, isOneWhileANoteIsHeldThenFollowsTheReleaseToZero)
{
    ProcessorRig rig;
    EXPECT_EQ (rig.processor.activity.load(), 0.0f);
    rig.set ("release", 0.1f);
    rig.play (200, on (60));
    EXPECT_EQ (rig.processor.activity.load(), 1.0f);
    EXPECT_EQ (rig.processor.notesStarted.load(), 1u);
    rig.play (2400, off (60));
    EXPECT_NEAR (rig.processor.activity.load(), 0.5f, 0.01f);
    rig.play (4800);
    EXPECT_EQ (rig.processor.activity.load(), 0.0f);
}

TEST (Preparation, releaseResourcesLeavesTheEditorNothingSoundingAndNoKeyDown)
{
    ProcessorRig rig;
    rig.processor.getKeyboardState().noteOn (1, 64, 0.5f);
    rig.play (200, on (60));
    ASSERT_EQ (rig.processor.activity.load(), 1.0f);
    rig.processor.releaseResources();
    EXPECT_EQ (rig.processor.activity.load(), 0.0f);
    EXPECT_FALSE (rig.processor.getKeyboardState().isNoteOn (1, 64));
    EXPECT_EQ (rig.processor.getEngine().getVoices().activity(), 0.0f);
    EXPECT_EQ (rig.processor.notesStarted.load(), 2u) << "a count of notes started, not of notes sounding";
}
