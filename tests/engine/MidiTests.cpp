#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
// Frame of the first non-zero sample of channel 0, or -1.
int firstSound (const juce::AudioBuffer<float>& out)
{
    for (int i = 0; i < out.getNumSamples(); ++i)
        if (out.getSample (0, i) != 0.0f)
            return i;
    return -1;
}
} // namespace

TEST (NoteOff, twoNoteOnsOnOneKeyAreReleasedOldestFirst)
{
    Rig rig;
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    midi.addEvent (on (60), 10);
    rig.play (64, midi);
    auto& older = rig.voices()[0];
    auto& newer = rig.voices()[1];
    ASSERT_LT (older.serial, newer.serial);

    rig.play (1, off (60));
    EXPECT_FALSE (older.held);
    EXPECT_GT (older.releaseStep, 0.0f);
    EXPECT_TRUE (newer.held);
    EXPECT_EQ (rig.router().hostHolds (60), 1u);

    rig.play (1, off (60));
    EXPECT_FALSE (newer.held);
    EXPECT_EQ (rig.router().hostHolds (60), 0u);
}

TEST (NoteOff, whenOneOfTheKeysVoicesWasStolenTheFirstNoteOffIsAbsorbed)
{
    Rig rig;
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0); // this one will be stolen
    for (int k = 0; k < 11; ++k)
        midi.addEvent (on (70 + k), 1);
    midi.addEvent (on (60), 2); // steals the first
    rig.play (16, midi);
    ASSERT_EQ (rig.router().hostCount (1, 60), 2u);
    auto* survivor = rig.voiceFor (1, 60);
    ASSERT_NE (survivor, nullptr);

    rig.play (1, off (60));
    EXPECT_TRUE (survivor->held);
    EXPECT_EQ (rig.router().hostCount (1, 60), 1u);
    rig.play (1, off (60));
    EXPECT_FALSE (survivor->held);
    EXPECT_GT (survivor->releaseStep, 0.0f);
}

TEST (NoteOff, aNoteOffWithNoOutstandingNoteOnIsIgnored)
{
    Rig rig;
    rig.play (16, on (60, 2));
    rig.play (1, off (61, 2));
    rig.play (1, off (60, 3));
    EXPECT_TRUE (rig.voices()[0].held);
    EXPECT_EQ (rig.router().hostHolds (60), 1u << 1);
    EXPECT_EQ (rig.router().hostHolds (61), 0u);
}

TEST (NoteOff, aNoteOnWithVelocityZeroIsANoteOff)
{
    Rig rig;
    rig.play (16, on (60));
    rig.play (1, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0));
    EXPECT_FALSE (rig.voices()[0].held);
    EXPECT_EQ (rig.engine.notesStarted(), 1u);
}

TEST (NoteOff, editorAndHostCountsAreKeptApart)
{
    Rig rig;
    rig.midi (on (60), 0, true);
    rig.midi (on (60), 0, false);
    rig.midi (off (60), 0, true); // ends the editor's voice only
    EXPECT_FALSE (rig.voices()[0].held);
    EXPECT_TRUE (rig.voices()[1].held);
    EXPECT_EQ (rig.router().hostHolds (60), 1u);
}

TEST (NoteOff, anEditorNoteOffEndsEveryEditorVoiceOfItsKeyAndChannelOnly)
{
    Rig rig;
    rig.midi (on (60), 0, true);
    rig.midi (on (60), 0, true);
    rig.midi (on (60), 0, false);
    rig.midi (on (60, 2), 0, true);
    rig.midi (on (61), 0, true);
    rig.midi (off (60), 0, true);
    EXPECT_FALSE (rig.voices()[0].held);
    EXPECT_FALSE (rig.voices()[1].held);
    EXPECT_GT (rig.voices()[1].releaseStep, 0.0f);
    EXPECT_TRUE (rig.voices()[2].held) << "the host's note of the key";
    EXPECT_TRUE (rig.voices()[3].held) << "the editor's note on another channel";
    EXPECT_TRUE (rig.voices()[4].held) << "the editor's next key";
    EXPECT_EQ (rig.router().editorCount (1, 60), 0u);

    rig.midi (off (60), 0, true); // nothing left to end
    EXPECT_TRUE (rig.voices()[2].held);
    EXPECT_EQ (rig.router().hostCount (1, 60), 1u);
}

TEST (Pedal, aNoteOffWhileThePedalIsDownSustainsUntilThePedalIsReleased)
{
    Rig rig;
    rig.play (16, on (60));
    rig.play (1, cc (64, 127));
    rig.play (1, off (60));
    auto& voice = rig.voices()[0];
    EXPECT_FALSE (voice.held);
    EXPECT_EQ (voice.releaseStep, 0.0f);
    rig.play (1000);
    EXPECT_NE (voice.recording, nullptr);

    rig.play (1, cc (64, 0));
    EXPECT_FALSE (rig.router().sustained (1));
    EXPECT_GT (voice.releaseStep, 0.0f);
}

TEST (Pedal, pedalUpLeavesHeldKeysSoundingAndOtherChannelsAlone)
{
    Rig rig;
    juce::MidiBuffer midi;
    midi.addEvent (on (60, 1), 0);
    midi.addEvent (on (62, 2), 0);
    midi.addEvent (cc (64, 100, 1), 1);
    midi.addEvent (cc (64, 100, 2), 1);
    midi.addEvent (off (62, 2), 2);
    rig.play (16, midi);
    rig.play (1, cc (64, 10, 1));
    EXPECT_TRUE (rig.voiceFor (1, 60)->held);
    EXPECT_EQ (rig.voiceFor (1, 60)->releaseStep, 0.0f);
    EXPECT_EQ (rig.voiceFor (2, 62)->releaseStep, 0.0f);
    EXPECT_TRUE (rig.router().sustained (2));
}

TEST (Pedal, aNoteOffHeedsOnlyThePedalOfItsOwnChannel)
{
    struct Case
    {
        int pedalChannel, noteChannel;
        bool sustains;
    };
    for (const auto c : { Case { 1, 1, true }, Case { 2, 1, false }, Case { 1, 2, false }, Case { 16, 16, true },
                          Case { 16, 3, false } })
    {
        Rig rig;
        juce::MidiBuffer midi;
        midi.addEvent (on (60, c.noteChannel), 0);
        midi.addEvent (cc (64, 127, c.pedalChannel), 1);
        midi.addEvent (off (60, c.noteChannel), 2);
        rig.play (16, midi);
        const auto* voice = rig.voiceFor (c.noteChannel, 60);
        ASSERT_NE (voice, nullptr);
        EXPECT_FALSE (voice->held);
        EXPECT_EQ (voice->releaseStep == 0.0f, c.sustains)
            << "pedal on " << c.pedalChannel << ", note on " << c.noteChannel;
    }
}

TEST (Pedal, anEditorNoteOffHeedsThePedalOfItsChannelAsAHostNoteOffDoes)
{
    struct Case
    {
        int pedalChannel, noteChannel;
        bool sustains;
    };
    for (const auto c : { Case { 1, 1, true }, Case { 2, 1, false }, Case { 16, 16, true }, Case { 16, 3, false } })
    {
        Rig rig;
        rig.midi (on (60, c.noteChannel), 0, true);
        rig.midi (on (60, c.noteChannel), 0, true); // the keyboard and the pad on one key
        rig.midi (cc (64, 127, c.pedalChannel));
        rig.midi (off (60, c.noteChannel), 0, true);
        for (const auto& voice : rig.voices())
        {
            if (voice.recording == nullptr)
                continue;
            EXPECT_FALSE (voice.held);
            EXPECT_EQ (voice.releaseStep == 0.0f, c.sustains)
                << "pedal on " << c.pedalChannel << ", editor note on " << c.noteChannel;
        }
        rig.midi (cc (64, 0, c.pedalChannel));
        for (const auto& voice : rig.voices())
        {
            if (voice.recording != nullptr)
            {
                EXPECT_GT (voice.releaseStep, 0.0f) << "pedal up on " << c.pedalChannel << ": the note ends";
            }
        }
    }
}

TEST (ChannelModes, allNotesOffReleasesEvenWithThePedalWhileAllSoundOffSilencesAtOnce)
{
    struct Case
    {
        int controller;
        bool idleAtOnce;
    };
    for (const auto c : { Case { 123, false }, Case { 120, true } })
    {
        Rig rig;
        juce::MidiBuffer midi;
        midi.addEvent (cc (64, 127, 3), 0);
        midi.addEvent (on (60, 3), 0);
        midi.addEvent (on (64, 3), 0);
        midi.addEvent (on (67, 4), 0);
        rig.play (64, midi);
        rig.play (1, cc (c.controller, 0, 3));

        EXPECT_FALSE (rig.router().sustained (3)) << c.controller;
        EXPECT_EQ (rig.router().hostCount (3, 60), 0u);
        EXPECT_EQ (rig.router().hostHolds (60), 0u);
        EXPECT_EQ (rig.router().hostHolds (67), 1u << 3);
        auto* other = rig.voiceFor (4, 67);
        ASSERT_NE (other, nullptr);
        EXPECT_TRUE (other->held);
        if (c.idleAtOnce)
            EXPECT_EQ (rig.busy(), 1);
        else
        {
            EXPECT_EQ (rig.busy(), 3);
            EXPECT_GT (rig.voiceFor (3, 60)->releaseStep, 0.0f);
            EXPECT_GT (rig.voiceFor (3, 64)->releaseStep, 0.0f);
        }
    }
}

TEST (Controllers, overrideTheirParameterUntilItChanges)
{
    struct Case
    {
        int controller;
        int value;
        int row;
        float expected;
        const char* parameter;
        float parameterValue;
    };
    const Case cases[] {
        { 1, 127, BirdsEngine::vibratoRow, 1.0f, "vibrato", 0.3f },
        { 5, 127, BirdsEngine::glideRow, 2.0f, "glide", 0.5f },
        { 5, 0, BirdsEngine::glideRow, 0.0f, "glide", 0.5f },
        { 7, 127, BirdsEngine::gainRow, 1.0f, "gain", 0.25f },
        { 12, 64, BirdsEngine::echoRow, 64.0f / 127.0f, "echo", 0.1f },
        { 13, 32, BirdsEngine::voiceRow, 32.0f / 127.0f, "voice", 0.9f },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.play (8, cc (c.controller, c.value, 9));
        EXPECT_EQ (rig.engine.getControls().effective (c.row), c.expected) << c.controller;
        rig.play (8);
        EXPECT_EQ (rig.engine.getControls().effective (c.row), c.expected) << c.controller;
        rig.set (c.parameter, c.parameterValue);
        rig.play (8);
        EXPECT_EQ (rig.engine.getControls().controller (c.row), -1.0f) << c.controller;
        EXPECT_FLOAT_EQ (rig.engine.getControls().effective (c.row), c.parameterValue) << c.controller;
    }
}

TEST (Controllers, gainControllerAt127PlaysAtFullGain)
{
    Rig rig;
    rig.play (1, cc (7, 127));
    rig.play (2000); // past the ramp
    EXPECT_EQ (rig.chain().gain.ramp().current, 1.0f);
    EXPECT_EQ (rig.chain().gain.ramp().target, 1.0f);
}

TEST (Controllers, unknownControllersChangeNothing)
{
    Rig rig;
    rig.play (1, cc (74, 100));
    for (int row = 0; row < BirdsEngine::parameterCount; ++row)
        EXPECT_EQ (rig.engine.getControls().controller (row), -1.0f);
}

TEST (PitchWheel, spansTwoSemitonesEachWay)
{
    struct Case
    {
        int value;
        double ratio;
    };
    const Case cases[] { { 0, std::exp2 (-2.0 / 12.0) }, { 8192, 1.0 }, { 16383, std::exp2 (8191.0 / 49152.0) } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.play (1, juce::MidiMessage::pitchWheel (5, c.value));
        EXPECT_EQ (rig.engine.getVoices().pitchBend (5), c.ratio) << c.value;
        EXPECT_EQ (rig.engine.getVoices().pitchBend (4), 1.0);
    }
}

TEST (PitchWheel, bendsTheVoicesOfItsChannel)
{
    Rig rig;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
    midi.addEvent (on (60, 1), 0);
    midi.addEvent (on (60, 2), 0);
    rig.play (100, midi);
    EXPECT_NEAR (rig.voiceFor (1, 60)->position, 100 * std::exp2 (-2.0 / 12.0), 1e-9);
    EXPECT_EQ (rig.voiceFor (2, 60)->position, 100.0);
}

TEST (HostEvents, areAppliedAtTheirSamplePosition)
{
    Rig rig;
    const auto out = rig.play (256, on (60), 100);
    EXPECT_EQ (firstSound (out), 100);
    // first frame: attack step (1 / 96) times the recording's 0.5, times gain 0.8
    EXPECT_NEAR (out.getSample (0, 100), 0.5f / 96.0f * 0.8f, 1e-7f);
    EXPECT_NEAR (out.getSample (1, 100), 0.5f / 96.0f * 0.8f, 1e-7f);
}

TEST (HostEvents, atOrAfterTheBlockEndAreDroppedAndEarlierOnesStartAtTheBlock)
{
    struct Case
    {
        int position;
        int voices;
    };
    const Case cases[] { { 63, 1 }, { 64, 0 }, { 500, 0 }, { -5, 1 } };
    for (const auto& c : cases)
    {
        Rig rig;
        juce::MidiBuffer midi;
        midi.addEvent (on (60), c.position);
        rig.play (64, midi);
        EXPECT_EQ (rig.busy(), c.voices) << c.position;
        if (c.voices == 1)
        {
            EXPECT_EQ (rig.voices()[0].position, (double) (64 - std::max (c.position, 0))) << c.position;
        }
    }
}

TEST (HostEvents, systemAndTruncatedMessagesAreSkippedAndTheMidiBufferIsCleared)
{
    Rig rig;
    juce::MidiBuffer midi;
    const juce::uint8 clock[] { 0xf8 };
    const juce::uint8 truncated[] { 0x90, 60 };
    midi.addEvent (clock, 1, 0);
    midi.addEvent (truncated, 2, 0);
    midi.addEvent (juce::MidiMessage::createSysExMessage (clock, 1), 0);
    juce::AudioBuffer<float> out (2, 32);
    rig.engine.process (out, midi, rig.values);
    EXPECT_EQ (rig.busy(), 0);
    EXPECT_TRUE (midi.isEmpty());
}

TEST (EditorEvents, areSpreadOverTheBlockInProportionToTheirTiming)
{
    Rig rig;
    // times 0, 5 and 10 ms (relative), block of 1001 frames: due at 0, 500 and 1000
    rig.queue().push (on (60), 1000.0);
    rig.queue().push (on (62), 1005.0);
    rig.queue().push (on (64), 1010.0);
    rig.play (1001);
    EXPECT_EQ (rig.voiceFor (1, 60)->position, 1001.0);
    EXPECT_NEAR (rig.voiceFor (1, 62)->position, 501.0 * std::exp2 (2.0 / 12.0), 1e-9);
    EXPECT_NEAR (rig.voiceFor (1, 64)->position, 1.0 * std::exp2 (4.0 / 12.0), 1e-9);
    EXPECT_TRUE (rig.voiceFor (1, 64)->fromEditor);
    EXPECT_EQ (rig.queue().pending(), 0);
    EXPECT_EQ (rig.router().editorCount (1, 60), 1u);
    EXPECT_EQ (rig.router().hostHolds (60), 0u); // editor notes are not host notes
}

TEST (EditorEvents, aSingleEventStartsAtTheBlockStartAndHostEventsComeFirst)
{
    Rig rig;
    rig.queue().push (on (64), 77.0);
    rig.play (100, on (60), 0);
    auto* host = rig.voiceFor (1, 60);
    auto* editor = rig.voiceFor (1, 64);
    ASSERT_NE (host, nullptr);
    ASSERT_NE (editor, nullptr);
    EXPECT_LT (host->serial, editor->serial);
    EXPECT_NEAR (editor->position, 100.0 * std::exp2 (4.0 / 12.0), 1e-9);
}

TEST (EditorEvents, anOverflowDropsTheQueueAndEndsEveryEditorNoteButNoHostNote)
{
    Rig rig;
    rig.queue().push (on (60), 0.0);
    rig.play (64, on (62));
    const auto started = rig.engine.notesStarted();
    for (int k = 0; k < 300; ++k)
        rig.queue().push (on (40 + k % 20), k);
    EXPECT_EQ (rig.queue().pending(), 255);
    EXPECT_TRUE (rig.queue().overflowed());

    rig.play (64);
    EXPECT_EQ (rig.engine.notesStarted(), started);
    EXPECT_EQ (rig.queue().pending(), 0);
    EXPECT_FALSE (rig.queue().overflowed());
    EXPECT_EQ (rig.router().editorCount (1, 60), 0u);
    EXPECT_GT (rig.voiceFor (1, 60)->releaseStep, 0.0f);
    EXPECT_TRUE (rig.voiceFor (1, 62)->held);
}

TEST (Output, aMonoBusAveragesTheEchoTapsAndWritesOnlyChannelZero)
{
    Rig stereo, mono;
    for (auto* rig : { &stereo, &mono })
    {
        rig->set ("echo", 0.6f);
        rig->set ("time", 0.05f);
        rig->set ("gain", 0.5f);
    }
    stereo.play (256, on (60));
    mono.play (256, on (60), 0, 1);
    const auto s = stereo.play (6000);
    const auto m = mono.play (6000, juce::MidiBuffer {}, 1);
    for (int i = 0; i < 6000; ++i)
        ASSERT_NEAR (m.getSample (0, i), 0.5f * (s.getSample (0, i) + s.getSample (1, i)), 2e-6f) << i;

    juce::AudioBuffer<float> three (3, 512);
    three.clear();
    three.setSample (2, 5, 1.0f);
    juce::MidiBuffer none;
    stereo.engine.process (three, none, stereo.values);
    EXPECT_EQ (three.getMagnitude (2, 0, 512), 0.0f);
}

TEST (Output, aBlockBeforePreparationIsSilentAndConsumesNothing)
{
    Rig rig (rate, false);
    rig.queue().push (on (60), 0.0);
    juce::MidiBuffer midi;
    midi.addEvent (on (62), 0);
    juce::AudioBuffer<float> out (2, 128);
    out.clear();
    out.setSample (0, 3, 0.5f);
    rig.engine.process (out, midi, rig.values);
    EXPECT_EQ (out.getMagnitude (0, 128), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (rig.queue().pending(), 1);
    EXPECT_EQ (rig.busy(), 0);
}

TEST (Output, emptyBlocksTouchNothing)
{
    Rig rig;
    rig.queue().push (on (60), 0.0);
    juce::MidiBuffer midi;
    midi.addEvent (on (62), 0);
    juce::AudioBuffer<float> empty (2, 0);
    rig.engine.process (empty, midi, rig.values);
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (rig.queue().pending(), 1);
}
