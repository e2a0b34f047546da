#include "EngineHarness.h"
#include "bank/LoopAnalysis.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace
{
struct LoopCase
{
    const char* name;
    std::vector<float> samples;
    double sampleRate;
    int start, end, crossfade;
};

std::vector<float> withBurst (int frames, int from, int to, float level)
{
    std::vector<float> x ((size_t) frames, 0.0f);
    for (int i = from; i <= to; ++i)
        x[(size_t) i] = (i % 2 == 0) ? level : -level;
    return x;
}

std::vector<float> onlyLastAudible (int frames)
{
    std::vector<float> x ((size_t) frames, 0.001f);
    x.back() = 0.5f; // the rest stays under 2.5 % of the peak
    return x;
}
} // namespace

TEST (LoopAnalysis, findsTheAudibleRegionOfEveryKindOfRecording)
{
    const LoopCase cases[] {
        // silent: threshold 0, everything counts: start 0, end last, crossfade min(last / 4, 25 ms)
        { "silent", std::vector<float> (48000, 0.0f), 48000.0, 0, 47999, 1200 },
        { "short silent", std::vector<float> (2, 0.0f), 48000.0, 0, 1, 0 },
        // only the last sample is loud: the onset search stops one frame short of the end
        { "only last sample", onlyLastAudible (10000), 48000.0, 9999 - 480, 9999, 120 },
        // ordinary call at 44100 Hz: 441, 662 and 1102 frames of margin and seam
        { "ordinary call", withBurst (12000, 1000, 8999, 0.5f), 44100.0, 559, 9661, 1102 },
        // tail clamped to the last frame
        { "call to the end", withBurst (5000, 2000, 4999, 0.5f), 44100.0, 1559, 4999, 860 },
        // margins round half to even: 80.5 -> 80, 120.75 -> 121, 201.25 -> 201
        { "ties to even", withBurst (4000, 1000, 1999, 0.5f), 8050.0, 920, 2120, 201 },
    };
    for (const auto& c : cases)
    {
        BirdRecording recording;
        recording.sampleRate = c.sampleRate;
        recording.audio.setSize (1, (int) c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i)
            recording.audio.setSample (0, (int) i, c.samples[i]);
        const auto loop = analyzeLoop (recording);
        EXPECT_EQ (loop.start, c.start) << c.name;
        EXPECT_EQ (loop.end, c.end) << c.name;
        EXPECT_EQ (loop.crossfade, c.crossfade) << c.name;
    }
}

TEST (LoopAnalysis, aBufferMarkedClearCountsAsSilent)
{
    BirdRecording recording;
    recording.sampleRate = 48000.0;
    recording.audio.setSize (1, 8000);
    recording.audio.clear();
    const auto loop = analyzeLoop (recording);
    EXPECT_EQ (loop.start, 0);
    EXPECT_EQ (loop.end, 7999);
    EXPECT_EQ (loop.crossfade, 1200);
}

TEST (LoopAnalysis, theBankAnalysesEveryRecordingOnceAndItsEnginesPlayThatLoop)
{
    const auto bank = testbanks::make (
        { floatEntry ("a", withBurst (12000, 1000, 8999, 0.5f), 44100.0), floatEntry ("b", flat (3000)) });
    ASSERT_EQ (bank->size(), 2);
    EXPECT_EQ (bank->at (0)->loop.end, 9661);
    EXPECT_EQ (bank->at (1)->loop.end, 2999);

    // Two engines over one bank play the loop the bank holds; neither analyses it again.
    for (int k = 0; k < 2; ++k)
    {
        birdsEngine::VoicePool pool (bank);
        pool.prepare (44100.0);
        pool.startNote (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0, false, false);
        const auto& voice = pool.voices()[0];
        EXPECT_EQ (voice.recording, bank->at (0));
        EXPECT_EQ (voice.loopStart, 559);
        EXPECT_EQ (voice.loopEnd, 9661);
        EXPECT_EQ (voice.crossfade, 1102);
    }
}

TEST (Pitch, notesAndRecordingRatesSetTheReadSpeed)
{
    struct Case
    {
        int note;
        double recordingRate;
        double advance; // frames of the recording per output frame
    };
    const Case cases[] {
        { 60, 48000.0, 1.0 }, { 72, 48000.0, 2.0 }, { 48, 48000.0, 0.5 }, { 60, 24000.0, 0.5 }, { 84, 24000.0, 2.0 }
    };
    for (const auto& c : cases)
    {
        Rig rig ({ floatEntry ("bird", flat (96000), c.recordingRate) });
        rig.play (100, on (c.note));
        auto* voice = rig.voiceFor (1, c.note);
        ASSERT_NE (voice, nullptr);
        EXPECT_DOUBLE_EQ (voice->targetRate * voice->rateScale, c.advance) << c.note;
        EXPECT_DOUBLE_EQ (voice->position, 100 * c.advance) << c.note;
    }
}

TEST (Envelope, attackOfTwoMillisecondsReachesFullLevelAfter96Frames)
{
    Rig rig;
    rig.set ("attack", 0.002f);
    rig.play (95, on (60));
    EXPECT_LT (rig.voices()[0].level, 1.0f);
    EXPECT_NEAR (rig.voices()[0].level, 95.0f / 96.0f, 1e-5f);
    rig.play (1);
    EXPECT_EQ (rig.voices()[0].level, 1.0f);
}

TEST (Envelope, releaseLastsTheReleaseTimeFromAnyAudibleLevel)
{
    struct Case
    {
        float release;
        int heldFrames;     // before the note-off
        int expectedFrames; // until the voice is free
        int tolerance;
    };
    const Case cases[] {
        { 0.045f, 960, 2160, 2 }, // full level
        { 0.5f, 960, 24000, 4 },
        { 0.045f, 48, 2160, 2 }, // from half level: same time, smaller step
        { 0.045f, 0, 1, 0 },     // released before its first frame: free at the next frame
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set ("attack", 0.002f);
        rig.set ("release", c.release);
        if (c.heldFrames > 0)
            rig.play (c.heldFrames, on (60));
        else
        {
            juce::MidiBuffer both;
            both.addEvent (on (60), 0);
            both.addEvent (off (60), 0);
            rig.play (1, both);
            EXPECT_EQ (rig.busy(), 0);
            continue;
        }
        rig.play (1, off (60));
        int frames = 1;
        while (rig.busy() > 0 && frames < 200000)
        {
            rig.play (1);
            ++frames;
        }
        EXPECT_NEAR (frames, c.expectedFrames, c.tolerance) << c.release << " " << c.heldFrames;
    }
}

TEST (Envelope, aReleaseFromBelowTheFloorEndsSooner)
{
    Rig rig;
    rig.set ("attack", 1.0f); // 48000 frames to full level
    rig.set ("release", 0.045f);
    rig.play (24, on (60)); // level 0.0005
    rig.play (1, off (60));
    int frames = 1;
    while (rig.busy() > 0)
    {
        rig.play (1);
        ++frames;
    }
    EXPECT_NEAR (frames, 2160 / 2, 3); // the step is worked out from 0.001, twice the level
}

TEST (Stealing, aThirteenthNoteStealsTheVoiceStartedFirstEvenIfAnotherIsReleasing)
{
    Rig rig;
    rig.set ("release", 3.0f);
    juce::MidiBuffer midi;
    for (int k = 0; k < 12; ++k)
        midi.addEvent (on (50 + k), k);
    rig.play (64, midi);
    rig.play (16, off (61)); // the newest voice is releasing now
    ASSERT_EQ (rig.busy(), 12);
    const float stolenOutput = rig.voices()[0].lastOutput;
    ASSERT_NE (stolenOutput, 0.0f);

    juce::MidiBuffer steal;
    steal.addEvent (on (80), 0);
    rig.play (1, steal);
    EXPECT_EQ (rig.voices()[0].note, 80);
    EXPECT_EQ (rig.voiceFor (1, 50), nullptr);
    EXPECT_NE (rig.voiceFor (1, 61), nullptr);
    EXPECT_EQ (rig.engine.notesStarted(), 13u);
}

TEST (Stealing, onceTheFirstVoiceWasStolenTheNextStealTakesTheOldestWhereverItSits)
{
    // After one steal the first voice holds the newest note, so the oldest is in the second slot:
    // each further note must take the oldest voice, never the same slot again.
    Rig rig;
    juce::MidiBuffer midi;
    for (int k = 0; k < 14; ++k)
        midi.addEvent (on (50 + k), k);
    rig.play (64, midi);
    ASSERT_EQ (rig.busy(), 12);
    for (int note = 50; note < 52; ++note)
        EXPECT_EQ (rig.voiceFor (1, note), nullptr) << note << " was among the oldest";
    for (int note = 52; note < 64; ++note)
        EXPECT_NE (rig.voiceFor (1, note), nullptr) << note;
    EXPECT_EQ (rig.voices()[0].note, 62);
    EXPECT_EQ (rig.voices()[1].note, 63);
}

TEST (Stealing, theStolenVoicesLastSampleDecaysAsAResidual)
{
    Rig rig;
    juce::MidiBuffer midi;
    for (int k = 0; k < 12; ++k)
        midi.addEvent (on (60), 0);
    rig.play (200, midi);
    const float last = rig.voices()[0].lastOutput;
    ASSERT_GT (last, 0.0f);
    rig.midi (on (60));
    EXPECT_FLOAT_EQ (rig.engine.getVoices().stealResidual(), last);
    // 0.45 ms time constant: after 21.6 frames (at 48 kHz) it is down to 1 / e
    rig.play (22);
    EXPECT_NEAR (rig.engine.getVoices().stealResidual(), last * std::exp (-22.0 / 21.6), last * 0.01);
}

TEST (Stealing, aNoteForASpeciesOutsideTheBankStartsNothing)
{
    Rig rig;
    rig.midi (on (60), 5, false);
    rig.midi (on (60), -1, false);
    EXPECT_EQ (rig.busy(), 0);
    EXPECT_EQ (rig.engine.notesStarted(), 0u);
}

TEST (Seam, theLoopSeamIsNoBiggerAJumpThanTheSignalsOwnSteps)
{
    // A tone whose period does not divide the loop: a plain jump at the seam would show.
    const auto tone = testbanks::sine (24000, 997.0, rate, 0.5f);
    float ownStep = 0.0f;
    for (size_t i = 1; i < tone.size(); ++i)
        ownStep = std::max (ownStep, std::abs (tone[i] - tone[i - 1]));

    Rig rig ({ floatEntry ("tone", tone) });
    const auto& loop = rig.engine.getVoices().getBank().at (0)->loop;
    ASSERT_GT (loop.crossfade, 0);
    rig.set ("gain", 1.0f);
    auto out = rig.play (100000, on (60, 1, 127)); // four times round the loop
    float biggest = 0.0f;
    for (int i = 200; i < out.getNumSamples(); ++i)
        biggest = std::max (biggest, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
    EXPECT_LE (biggest, ownStep * 1.5f);

    const auto& voice = rig.voices()[0];
    EXPECT_GE (voice.position, loop.start + loop.crossfade);
    EXPECT_LT (voice.position, loop.end);
}

TEST (Seam, wrappingResumesWhereTheCrossfadesSecondReadingLeftOff)
{
    VoiceRig rig ({ floatEntry ("tone", testbanks::sine (24000, 997.0, rate, 0.5f)) });
    const auto loop = rig.pool.getBank().at (0)->loop;
    auto& voice = rig.pool.voices()[0];
    rig.midi (on (60));
    voice.position = loop.end - 0.25; // a quarter frame before the wrap, rate 1
    rig.pool.nextSample (1.0);
    EXPECT_DOUBLE_EQ (voice.position, loop.start + loop.crossfade + 0.75);

    voice.position = loop.end - 1.5; // one huge step lands many loop lengths past the end: fmod
    rig.pool.nextSample (50000.0);
    EXPECT_GE (voice.position, loop.start + loop.crossfade);
    EXPECT_LT (voice.position, loop.end);
}

TEST (Glide, startsFromThePreviousNoteOnlyOnTheSameChannel)
{
    struct Case
    {
        float glide;
        int secondChannel;
        double startRate;
    };
    const Case cases[] { { 0.0f, 1, 2.0 }, { 1.0f, 1, 1.0 }, { 1.0f, 2, 2.0 } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set ("glide", c.glide);
        rig.play (100, on (60, 1));
        rig.midi (on (72, c.secondChannel));
        auto* voice = rig.voiceFor (c.secondChannel, 72);
        ASSERT_NE (voice, nullptr);
        EXPECT_DOUBLE_EQ (voice->rate, c.startRate) << c.glide << " " << c.secondChannel;
        EXPECT_DOUBLE_EQ (voice->targetRate, 2.0);
    }
}

TEST (Glide, movesTowardTheTargetWithTheGlideTimeConstant)
{
    Rig rig;
    rig.set ("glide", 0.1f); // 4800 frames
    rig.play (10, on (60));
    rig.play (4800, on (72));
    auto* voice = rig.voiceFor (1, 72);
    ASSERT_NE (voice, nullptr);
    EXPECT_NEAR (voice->rate, 2.0 - std::exp (-1.0), 1e-3);
}

TEST (Glide, theGlideSourceMayBeAReleasingVoice)
{
    Rig rig;
    rig.set ("glide", 1.0f);
    rig.set ("release", 3.0f);
    rig.play (10, on (48));
    rig.play (10, off (48));
    rig.midi (on (72));
    EXPECT_DOUBLE_EQ (rig.voiceFor (1, 72)->rate, 0.5);
}

TEST (VoiceSum, spanRenderingEqualsFrameByFrameRendering)
{
    // Two identical sets of voices in every voice state (attack, steady, release, glide, seam,
    // stealing, bend, vibrato): one renders chunks of frames, the other one frame at a time.
    for (const float glide : { 0.0f, 0.05f })
    {
        auto makeRig = [glide] {
            auto rig = std::make_unique<VoiceRig> (
                std::vector<testbanks::Entry> { floatEntry ("tone", testbanks::sine (6000, 441.0, rate, 0.7f)) });
            rig->set ("glide", glide);
            rig->set ("attack", 0.01f);
            rig->set ("release", 0.02f);
            rig->midi (juce::MidiMessage::pitchWheel (2, 3000));
            for (int k = 0; k < 14; ++k)
                rig->midi (on (48 + 3 * k, 1 + k % 2));
            return rig;
        };
        auto chunks = makeRig();
        auto frames = makeRig();

        constexpr int chunk = 128;
        std::vector<double> modulation (chunk);
        std::vector<float> sum (chunk);
        for (int start = 0; start < 12000; start += chunk)
        {
            if (start == 4096) // one release in the middle, after the voices have settled
                for (auto* rig : { chunks.get(), frames.get() })
                    rig->midi (off (60, 1));
            for (int j = 0; j < chunk; ++j)
                modulation[(size_t) j] = start < 6000 ? 1.0 : std::exp2 (std::sin (0.01 * (start + j)) * 0.1);
            chunks->pool.renderVoices (modulation.data(), sum.data(), chunk);
            for (int j = 0; j < chunk; ++j)
                ASSERT_EQ (sum[(size_t) j], frames->pool.nextSample (modulation[(size_t) j]))
                    << glide << " frame " << start + j;
        }
        for (size_t v = 0; v < BirdsEngine::voiceCount; ++v)
        {
            EXPECT_EQ (chunks->pool.voices()[v].position, frames->pool.voices()[v].position);
            EXPECT_EQ (chunks->pool.voices()[v].lastOutput, frames->pool.voices()[v].lastOutput);
        }
    }
}
