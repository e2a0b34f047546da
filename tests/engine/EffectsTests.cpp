#include "EngineHarness.h"
#include "engine/vectors/FastMath.h"

#include <gtest/gtest.h>

#include <random>

using namespace enginetest;
using namespace birdsEngine;

namespace
{
// The output's soft limit, as its plain definition: straight through up to 0.98, then bent toward 1.
float limit (float v)
{
    const float a = std::abs (v);
    return a > 0.98f ? std::copysign (0.98f + 0.02f * std::tanh ((a - 0.98f) * 50.0f), v) : v;
}

// First frame at which two renders differ on a channel, or -1.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        if (a.getSample (channel, i) != b.getSample (channel, i))
            return i;
    return -1;
}
} // namespace

TEST (Chain, atDefaultParametersTheOutputIsTheVoiceSumTimesTheGain)
{
    Rig played ({ floatEntry ("tone", testbanks::sine (30000, 523.0, rate, 0.9f)) });
    VoiceRig reference ({ floatEntry ("tone", testbanks::sine (30000, 523.0, rate, 0.9f)) });
    juce::MidiBuffer midi;
    for (int k = 0; k < 4; ++k)
        midi.addEvent (on (60 + 4 * k), 0);
    const auto out = played.play (4000, midi);
    for (int k = 0; k < 4; ++k)
        reference.midi (on (60 + 4 * k));
    for (int i = 0; i < 4000; ++i)
    {
        const float expected = limit (reference.pool.nextSample (1.0) * 0.8f);
        ASSERT_NEAR (out.getSample (0, i), expected, 1e-6f) << i;
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;
    }
}

namespace
{
// Sines 24 to the octave from 100 Hz to below 0.45 of the rate, one recording each, each played
// alone at its own pitch: the chain's response, measured in its output.
struct SineSweep
{
    explicit SineSweep (double sampleRate) : rig (recordings (sampleRate), sampleRate), sweepRate (sampleRate) {}

    static std::vector<testbanks::Entry> recordings (double sampleRate)
    {
        std::vector<testbanks::Entry> entries;
        for (double f = 100.0; f < 0.45 * sampleRate; f *= std::exp2 (1.0 / 24.0))
            entries.push_back (
                floatEntry (juce::String (f), testbanks::sine (length (sampleRate), f, sampleRate, 0.4f), sampleRate));
        return entries;
    }

    static int length (double sampleRate) { return (int) (0.3 * sampleRate); }

    double frequency (int k) const { return 100.0 * std::exp2 (k / 24.0); }
    int size() const { return (int) rig.engine.getVoices().loops().size(); }

    // The output's RMS over whole periods after the first 0.1 s, the note held throughout.
    double level (int k, const std::vector<std::pair<const char*, float>>& settings)
    {
        rig.values = ParameterValues::defaults();
        rig.set ("species", (float) k);
        for (const auto& [id, value] : settings)
            rig.set (id, value);
        rig.engine.prepare (sweepRate, rig.values); // every control at its value from the first frame
        const int frames = length (sweepRate);
        const auto out = rig.play (frames, on (60));
        const int start = frames / 3;
        const double period = sweepRate / frequency (k);
        const int span = (int) std::lround (std::floor ((frames - start) / period) * period);
        double sum = 0.0;
        for (int i = start; i < start + span; ++i)
            sum += (double) out.getSample (0, i) * out.getSample (0, i);
        return std::sqrt (sum / span);
    }

    // Decibels against the same sine with every stage open.
    std::vector<double> response (const std::vector<std::pair<const char*, float>>& settings)
    {
        std::vector<double> decibels;
        for (int k = 0; k < size(); ++k)
            decibels.push_back (20.0 * std::log10 (level (k, settings) / level (k, {})));
        return decibels;
    }

    // Where the response has a peak standing at least 0.05 dB above the lowest point between it and
    // anything higher on either side (the rest is measuring noise), each placed by a parabola
    // through its three points.
    std::vector<double> peaks (const std::vector<double>& decibels) const
    {
        std::vector<double> found;
        const int n = (int) decibels.size();
        for (int k = 1; k + 1 < n; ++k)
        {
            const double top = decibels[(size_t) k];
            if (! (top > decibels[(size_t) k - 1] && top > decibels[(size_t) k + 1]))
                continue;
            auto lowestToward = [&] (int step) {
                double lowest = top;
                for (int j = k + step; j >= 0 && j < n && decibels[(size_t) j] <= top; j += step)
                    lowest = std::min (lowest, decibels[(size_t) j]);
                return lowest;
            };
            if (top - std::max (lowestToward (-1), lowestToward (1)) < 0.05)
                continue;
            const double a = decibels[(size_t) k - 1], c = decibels[(size_t) k + 1];
            const double offset = 0.5 * (a - c) / (a - 2.0 * top + c);
            found.push_back (frequency (k) * std::exp2 (offset / 24.0));
        }
        return found;
    }

    // The first frequency where the response falls to half power, between grid points by a straight
    // line on the octave scale; 0 when it never does.
    double minus3dB (const std::vector<double>& decibels) const
    {
        const double target = -10.0 * std::log10 (2.0);
        for (size_t k = 1; k < decibels.size(); ++k)
            if (decibels[k] < target)
                return 100.0
                       * std::exp2 (((double) k - 1.0 + (decibels[k - 1] - target) / (decibels[k - 1] - decibels[k]))
                                    / 24.0);
        return 0.0;
    }

    Rig rig;
    double sweepRate;
};
} // namespace

TEST (Formants, theVowelAndTheVoiceSetWhereTheSoundPeaks)
{
    // Measured in the output: vowel 0 lifts about 300 Hz and, faintly, 2.6 kHz; vowel 1 merges its
    // two formants into one peak near 1.3 kHz, which the voice moves 0.75 octave either way (not
    // quite evenly: the two formants move apart). At 8 kHz the formants are held below 0.16 and 0.18
    // of the rate.
    struct Case
    {
        double sampleRate;
        float vowel, voice;
        std::vector<double> peaks;
    };
    const Case cases[] {
        { 48000.0, 0.0f, 0.5f, { 301.0, 2633.0 } }, { 48000.0, 1.0f, 0.5f, { 1280.0 } },
        { 48000.0, 1.0f, 1.0f, { 2210.0 } },        { 48000.0, 1.0f, 0.0f, { 749.0 } },
        { 8000.0, 1.0f, 1.0f, { 1955.0 } },
    };
    for (const auto& c : cases)
    {
        SineSweep sweep (c.sampleRate);
        const auto response = sweep.response ({ { "vowel", c.vowel }, { "voice", c.voice } });
        const auto peaks = sweep.peaks (response);
        ASSERT_EQ (peaks.size(), c.peaks.size()) << c.sampleRate << " Hz, vowel " << c.vowel << ", voice " << c.voice;
        for (size_t k = 0; k < peaks.size(); ++k)
            EXPECT_NEAR (peaks[k], c.peaks[k], 0.03 * c.peaks[k])
                << c.sampleRate << " Hz, vowel " << c.vowel << ", voice " << c.voice;
    }

    // The neutral vowel and voice leave the sound as it is.
    SineSweep sweep (48000.0);
    for (const double decibels : sweep.response ({ { "vowel", 0.45f }, { "voice", 0.5f } }))
        ASSERT_NEAR (decibels, 0.0, 1.0e-4);
}

TEST (Tone, theToneSetsTheLowPassesHalfPowerPointAndOpensFullyAtTheTop)
{
    // 220 Hz at 0, 220 x 85^tone above; near the top of the band at 8 kHz the one-pole bends it upward.
    struct Case
    {
        double sampleRate;
        float tone;
        double halfPower;
    };
    for (const auto& c : { Case { 48000.0, 0.0f, 220.0 }, Case { 48000.0, 0.25f, 668.0 },
                           Case { 48000.0, 0.5f, 2028.0 }, Case { 8000.0, 0.5f, 2758.0 } })
    {
        SineSweep sweep (c.sampleRate);
        const auto response = sweep.response ({ { "tone", c.tone } });
        EXPECT_NEAR (sweep.minus3dB (response), c.halfPower, 0.02 * c.halfPower) << c.sampleRate << " " << c.tone;
    }

    SineSweep sweep (48000.0);
    for (const double decibels : sweep.response ({ { "tone", 0.9999f } }))
        ASSERT_NEAR (decibels, 0.0, 1.0e-4) << "open: the signal passes as it is";
}

TEST (Chain, controlChangesRampOver12Milliseconds)
{
    Rig rig;
    rig.set ("gain", 0.2f);
    rig.play (575);
    EXPECT_NE (rig.chain().gain.ramp().current, rig.chain().gain.ramp().target);
    rig.play (1);
    EXPECT_EQ (rig.chain().gain.ramp().current, rig.chain().gain.ramp().target);
    EXPECT_FLOAT_EQ (rig.chain().gain.ramp().current, 0.2f);
}

TEST (Chain, aControlChangedAgainMidRampMovesOnFromWhereItIsWithoutAJump)
{
    // 0 to 1, then a new target before the ramp is through: the control turns where it stands.
    constexpr int rampFrames = 576; // 12 ms at 48 kHz
    for (const int changedAfter : { 1, 100, 288, 575 })
        for (const float second : { 0.2f, 0.0f, 0.7f })
        {
            Rig rig;
            rig.set ("gain", 0.0f);
            rig.play (rampFrames + 10);
            const auto& gain = rig.chain().gain.ramp();
            rig.set ("gain", 1.0f);
            float previous = gain.current, largestStep = 0.0f;
            for (int frame = 0; frame < 3 * rampFrames; ++frame)
            {
                if (frame == changedAfter)
                    rig.set ("gain", second);
                rig.play (1);
                largestStep = std::max (largestStep, std::abs (gain.current - previous));
                previous = gain.current;
            }
            EXPECT_EQ (gain.current, second) << "changed after " << changedAfter;
            EXPECT_LT (largestStep, 1.01f / rampFrames)
                << "changed to " << second << " after " << changedAfter << " frames: a jump of " << largestStep;
        }
}

TEST (Echo, eachSideRepeatsAfterItsOwnDelayAndEveryRepeatCrossesOver)
{
    // time 0.1 s at 48 kHz: left after 4800 frames, right after 4800 * 1.13 + 2578.08 = 8002.08;
    // the second repeat crosses over and comes back after 12802.08 frames on both sides.
    auto render = [] (float echo, float feedback) {
        Rig rig;
        rig.set ("time", 0.1f);
        rig.set ("echo", echo);
        rig.set ("feedback", feedback);
        rig.play (1);
        return rig.play (14000, on (60));
    };
    const auto dry = render (0.0f, 0.0f);
    const auto once = render (0.5f, 0.0f);
    const auto twice = render (0.5f, 0.5f);

    EXPECT_EQ (firstDifference (dry, once, 0), 4800);
    EXPECT_EQ (firstDifference (dry, once, 1), 8002);
    EXPECT_NEAR (once.getSample (0, 6000) - dry.getSample (0, 6000), 0.72f * 0.25f * dry.getSample (0, 1200), 1e-5f);
    EXPECT_EQ (firstDifference (once, twice, 0), 12802);
    EXPECT_EQ (firstDifference (once, twice, 1), 12802);
}

TEST (Echo, theLongestTimeFitsTheLine)
{
    Rig rig;
    rig.set ("time", 1.5f);
    rig.set ("echo", 1.0f);
    rig.play (1);
    EXPECT_EQ (rig.chain().echo.getLine().getNumSamples(), 96004);
    EXPECT_EQ (rig.chain().echo.hold().timeFrames, 72000.0f);
    const auto out = rig.play (90000, on (60));
    EXPECT_TRUE (finiteAndNormal (out));
}

TEST (Reverb, switchingSpaceOffClearsItsTailAndOnAgainStartsSilent)
{
    Rig kept, cut;
    for (auto* rig : { &kept, &cut })
    {
        rig->set ("space", 0.8f);
        rig->play (4800, on (60));
        rig->play (1, cc (120, 0)); // silence the voice at once: only the reverb sounds on
    }
    EXPECT_GT (kept.chain().reverb.appliedSpace(), 0.0f);
    cut.set ("space", 0.0f);
    const auto tail = kept.play (2000);
    const auto none = cut.play (2000);
    EXPECT_EQ (cut.chain().reverb.appliedSpace(), 0.0f);
    EXPECT_GT (tail.getMagnitude (0, 2000), 1e-3f);
    EXPECT_LT (none.getMagnitude (0, 2000), 1e-6f);

    cut.set ("space", 0.8f);
    const auto again = cut.play (2000);
    EXPECT_LT (again.getMagnitude (0, 2000), 1e-6f);
}

TEST (Limit, theOutputNeverReachesFullScaleFromAFullScaleVoiceAndNeverExceedsIt)
{
    struct Case
    {
        int voices;
        float ceiling;
        bool reachable;
    };
    for (const auto c : { Case { 1, 1.0f, false }, Case { 12, 1.0f, true } })
    {
        Rig rig ({ floatEntry ("loud", flat (48000, 1.0f)) });
        rig.set ("gain", 1.0f);
        juce::MidiBuffer midi;
        for (int k = 0; k < c.voices; ++k)
            midi.addEvent (on (60), 0);
        const auto out = rig.play (4800, midi);
        const float peak = out.getMagnitude (0, 4800);
        if (c.reachable)
            EXPECT_LE (peak, c.ceiling) << c.voices;
        else
            EXPECT_LT (peak, c.ceiling) << c.voices;
        EXPECT_GT (peak, 0.98f) << c.voices;
    }
}

TEST (Tail, coversReleaseEchoRepeatsAndReverb)
{
    // A short note, then silence: the output must have fallen under the floor (0.000032 of the
    // note's level) by the reported tail, and not long before. The echo's tail counts every pass at
    // the longer side's delay and one pass more; the reverb's four seconds are about twice what its
    // tail takes to fall under the floor.
    struct Case
    {
        const char* name;
        float release, echo, feedback, time, space;
        int echoController; // -1: none
        double slack;       // seconds the reported tail may run past the last audible frame
    };
    const Case cases[] {
        { "release only", 0.045f, 0.0f, 0.36f, 0.233f, 0.0f, -1, 0.01 },
        { "with reverb", 0.045f, 0.0f, 0.36f, 0.233f, 0.5f, -1, 2.2 },
        { "echo", 0.045f, 0.5f, 0.36f, 0.233f, 0.0f, -1, 0.75 },
        { "echo without feedback", 0.045f, 0.5f, 0.0f, 0.233f, 0.0f, -1, 0.03 },
        { "echo from its controller", 0.045f, 0.0f, 0.36f, 0.233f, 0.0f, 127, 0.8 },
        { "everything", 3.0f, 1.0f, 0.85f, 1.5f, 1.0f, -1, 6.0 },
    };
    constexpr double floor = 0.000032;
    constexpr int held = 480;
    for (const auto& c : cases)
    {
        Rig rig;
        rig.set ("release", c.release);
        rig.set ("echo", c.echo);
        rig.set ("feedback", c.feedback);
        rig.set ("time", c.time);
        rig.set ("space", c.space);
        if (c.echoController >= 0)
            rig.play (1, cc (12, c.echoController));
        const double tail = rig.engine.tailSeconds (rig.values);

        const auto note = rig.play (held, on (60));
        const double audible = floor * note.getMagnitude (0, held / 2, held / 2);
        const int length = (int) ((tail + 1.0) * rate);
        int lastAudible = -1;
        for (int frame = 0; frame < length; frame += 4800)
        {
            const auto out = frame == 0 ? rig.play (4800, off (60)) : rig.play (4800);
            for (int i = 0; i < 4800; ++i)
                if (std::max (std::abs (out.getSample (0, i)), std::abs (out.getSample (1, i))) > audible)
                    lastAudible = frame + i;
        }
        const double seconds = (lastAudible + 1) / rate;
        EXPECT_LE (seconds, tail) << c.name;
        EXPECT_GE (seconds, tail - c.slack) << c.name;
    }
}

TEST (Tail, countsTheReleaseOfAVoiceReleasedEarlierUnderALongerRelease)
{
    // A note released under a three-second release keeps sounding after the release is shortened:
    // the tail a host then asks for must cover it, not only the release a new note-off would start.
    // Audible as in the case above: over 0.000032 of the note's level.
    Rig rig;
    rig.set ("release", 3.0f);
    const double audible = 0.000032 * rig.play (480, on (60)).getMagnitude (240, 240);
    rig.play (4800, off (60));
    rig.set ("release", 0.045f);
    rig.play (480);
    const double tail = rig.engine.tailSeconds (rig.values);

    int lastAudible = -1;
    const int length = (int) (4.0 * rate);
    for (int frame = 0; frame < length; frame += 4800)
    {
        const auto out = rig.play (4800);
        for (int i = 0; i < 4800; ++i)
            if (out.getMagnitude (i, 1) > audible)
                lastAudible = frame + i;
    }
    EXPECT_GT (lastAudible, (int) (2.0 * rate)) << "the earlier release still runs";
    EXPECT_LE ((lastAudible + 1) / rate, tail);
    EXPECT_LT (tail, 3.0) << "what already ran of the release is not counted again";

    rig.engine.reset();
    EXPECT_NEAR (rig.engine.tailSeconds (rig.values), 0.05, 1.0e-6) << "once silent, only the release counts";
}

TEST (Preparation, clampsTheSampleRateAndSizesTheEchoLine)
{
    struct Case
    {
        double requested, used;
    };
    const Case cases[] { { 0.0, 1.0 },          { -5.0, 1.0 },          { std::nan (""), 44100.0 },
                         { INFINITY, 44100.0 }, { 500000.0, 384000.0 }, { 48000.0, 48000.0 } };
    for (const auto& c : cases)
    {
        Rig rig (c.requested);
        EXPECT_EQ (rig.engine.sampleRate(), c.used) << c.requested;
        EXPECT_EQ (rig.chain().echo.getLine().getNumSamples(), (int) std::nearbyint (2 * c.used) + 4) << c.requested;
        rig.set ("echo", 0.7f);
        rig.set ("feedback", 0.85f);
        rig.set ("vibrato", 1.0f);
        rig.set ("space", 1.0f);
        const auto out = rig.play (2048, on (90));
        EXPECT_TRUE (finiteAndNormal (out)) << c.requested;
    }
}

TEST (Preparation, theEchoLineIsReallocatedOnlyWhenItsSizeChangesAndAlwaysCleared)
{
    Rig rig;
    rig.set ("echo", 1.0f);
    rig.play (4800, on (60));
    const float* before = rig.chain().echo.getLine().getReadPointer (0);
    rig.engine.prepare (rate, rig.values);
    EXPECT_EQ (rig.chain().echo.getLine().getReadPointer (0), before);
    EXPECT_EQ (rig.chain().echo.getLine().getMagnitude (0, 96004), 0.0f);
    EXPECT_EQ (rig.busy(), 0);
    rig.engine.prepare (44100.0, rig.values);
    EXPECT_EQ (rig.chain().echo.getLine().getNumSamples(), 88204);
}

TEST (Preparation, releaseResourcesResetsTheRunningStateButKeepsControllersOffAndTheLine)
{
    Rig rig;
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    midi.addEvent (cc (64, 127), 0);
    midi.addEvent (cc (7, 127), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
    rig.play (64, midi);
    rig.queue().push (on (61), 0.0);
    rig.engine.reset();
    EXPECT_EQ (rig.busy(), 0);
    EXPECT_EQ (rig.router().hostCount (1, 60), 0u);
    EXPECT_EQ (rig.router().hostHolds (60), 0u);
    EXPECT_FALSE (rig.router().sustained (1));
    EXPECT_EQ (rig.engine.getVoices().pitchBend (1), 1.0);
    EXPECT_EQ (rig.engine.getControls().controller (BirdsEngine::gainRow), -1.0f);
    EXPECT_EQ (rig.queue().pending(), 0);
    EXPECT_EQ (rig.chain().reverb.appliedSpace(), -1.0f);
    EXPECT_EQ (rig.engine.activity(), 0.0f);
    EXPECT_EQ (rig.chain().echo.getLine().getNumSamples(), 96004);
}

TEST (Robustness, outputIsFiniteAndNeverSubnormalForExtremeSettingsAndAnyBlockSize)
{
    struct Setting
    {
        const char* name;
        std::vector<std::pair<const char*, float>> values;
    };
    const Setting settings[] {
        { "defaults", {} },
        { "all lowest",
          { { "gain", 0.0f },
            { "tone", 0.0f },
            { "drive", 0.0f },
            { "echo", 0.0f },
            { "space", 0.0f },
            { "vowel", 0.0f },
            { "voice", 0.0f },
            { "glide", 0.0f },
            { "vibrato", 0.0f },
            { "time", 0.02f },
            { "feedback", 0.0f },
            { "attack", 0.002f },
            { "release", 0.005f } } },
        { "all highest",
          { { "gain", 1.0f },
            { "tone", 1.0f },
            { "drive", 1.0f },
            { "echo", 1.0f },
            { "space", 1.0f },
            { "vowel", 1.0f },
            { "voice", 1.0f },
            { "glide", 2.0f },
            { "vibrato", 1.0f },
            { "time", 1.5f },
            { "feedback", 0.85f },
            { "attack", 1.0f },
            { "release", 3.0f } } },
        { "shortest echo at full feedback",
          { { "gain", 1.0f },
            { "echo", 1.0f },
            { "time", 0.02f },
            { "feedback", 0.85f },
            { "drive", 1.0f },
            { "vowel", 1.0f },
            { "voice", 0.0f } } },
    };
    const int blockSizes[] { 1, 7, 64, 512, 8192 };
    const auto tone = testbanks::sine (12000, 1870.0, rate, 1.0f);
    for (const auto& setting : settings)
        for (const int blockSize : blockSizes)
        {
            Rig rig ({ floatEntry ("tone", tone) });
            for (const auto& [id, value] : setting.values)
                rig.set (id, value);
            int frame = 0;
            int note = 0;
            while (frame < 40000)
            {
                juce::MidiBuffer midi;
                if (frame % 1024 < blockSize || blockSize >= 1024)
                {
                    midi.addEvent (on (24 + (note * 37) % 100, 1 + note % 3), 0);
                    midi.addEvent (juce::MidiMessage::pitchWheel (1 + note % 3, (note * 5000) % 16384), 0);
                    if (note % 5 == 4)
                        midi.addEvent (cc (123, 0, 1 + note % 3), 0);
                    ++note;
                }
                const auto out = rig.play (blockSize, midi);
                ASSERT_TRUE (finiteAndNormal (out)) << setting.name << " block " << blockSize << " frame " << frame;
                frame += blockSize;
            }
            // and the silence after everything has ended
            rig.play (1, cc (123, 0, 1));
            rig.play (1, cc (123, 0, 2));
            rig.play (1, cc (123, 0, 3));
            for (int k = 0; k < 30 && frame < 200000; ++k, frame += 8192)
                ASSERT_TRUE (finiteAndNormal (rig.play (8192))) << setting.name << " tail " << blockSize;
        }
}

TEST (Drive, theSaturationsTanhIsTheCorrectlyRoundedTanhWithinOneUnit)
{
    int misrounded = 0, checked = 0;
    for (float x = -12.0f; x < 12.0f; x += 0.000731f)
    {
        const float ours = fastTanh (x);
        const float exact = (float) std::tanh ((double) x);
        ++checked;
        if (ours != exact)
        {
            ++misrounded;
            ASSERT_EQ (std::abs (ours - exact), std::abs (std::nextafter (exact, 0.0f) - exact)) << x;
        }
    }
    for (const float tiny : { 1.0e-30f, -3.0e-6f, 0.0002f, 0.0f, -0.0f })
        EXPECT_EQ (fastTanh (tiny), tiny);
    EXPECT_EQ (fastTanh (50.0f), 1.0f);
    EXPECT_EQ (fastTanh (-1.0e30f), -1.0f);
    EXPECT_LT (misrounded, checked / 10000);
}

TEST (Drive, fourFramesToARegisterAreBitForBitTheSingleFrameSaturation)
{
    // Every binade from the denormals to beyond the clamp, both signs, the boundaries of the two
    // shortcuts, infinities and NaN; through the tanh alone and through the held drive span (whose
    // last frames take the single-frame path) at several amounts.
    std::vector<float> xs { 0.0f,
                            -0.0f,
                            0.000244140625f,
                            -0.000244140625f,
                            0.00024414f,
                            9.1f,
                            -9.1f,
                            9.0999f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::denorm_min() };
    std::mt19937 random (23);
    std::uniform_real_distribution<float> mantissa (1.0f, 2.0f);
    for (int e = -140; e <= 40; ++e)
        for (int k = 0; k < 40; ++k)
            xs.push_back ((k % 2 == 0 ? 1.0f : -1.0f) * std::ldexp (mantissa (random), e));
    xs.resize (xs.size() / 4 * 4 + 3);

    auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    for (size_t i = 0; i + 4 <= xs.size(); i += 4)
    {
        alignas (16) float out[4];
        _mm_store_ps (out, fastTanh (_mm_loadu_ps (xs.data() + i)));
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_TRUE (same (out[lane], fastTanh (xs[i + (size_t) lane]))) << xs[i + (size_t) lane];
    }
    for (const float d : { 1.0e-7f, 0.05f, 0.6f, 1.0f })
    {
        auto w = xs;
        Drive::process (w.data(), (int) w.size(), d);
        for (size_t i = 0; i < xs.size(); ++i)
            ASSERT_TRUE (same (w[i], Drive::step (xs[i], d))) << xs[i] << " at " << d;
    }
}

TEST (Vibrato, theLfoSineAndThePowerOfTwoMatchTheLibraryToTheLastBits)
{
    for (double phase = 0.0; phase < 1.0; phase += 0.0000917)
    {
        const double angle = juce::MathConstants<double>::twoPi * phase;
        ASSERT_NEAR (fastSin (angle), std::sin (angle), 2.3e-16) << phase;
    }
    for (double v = -0.5; v <= 0.5; v += 0.0000731)
        ASSERT_NEAR (fastExp2 (v), std::exp2 (v), std::exp2 (v) * 1.0e-15) << v;
    EXPECT_EQ (fastExp2 (0.0), 1.0);
    EXPECT_EQ (fastExp2 (3.0), 8.0); // outside the vibrato's range: the library's own
}

TEST (Vibrato, fullDepthSwingsThePitchByAnEighthOfAnOctaveEachWay)
{
    Rig rig;
    rig.set ("vibrato", 1.0f);
    rig.play (10, on (60));
    auto& voice = rig.voices()[0];
    double lowest = 10.0, highest = 0.0;
    for (int k = 0; k < 9000; ++k) // one 5.4 Hz cycle is 8889 frames
    {
        const double before = voice.position;
        rig.play (1);
        lowest = std::min (lowest, voice.position - before);
        highest = std::max (highest, voice.position - before);
    }
    EXPECT_NEAR (highest, std::exp2 (0.12), 1e-6);
    EXPECT_NEAR (lowest, std::exp2 (-0.12), 1e-6);
}

TEST (Chain, withItsControlsHoldingStillTheChainIsTheFrameByFrameChainOverTheVoiceSum)
{
    // One engine plays blocks; a twin of its voices only sums them, and the chain is worked out here
    // one frame at a time from the engine's controls. Saturation on and off, stereo and mono.
    // The reference is the chain's plain definition, frame by frame, written out: it proves that the
    // chunked passes compute exactly that, not what the stages sound like (the measured responses,
    // echo times and tails above do that).
    for (const float drive : { 0.0f, 0.6f })
        for (const int channels : { 1, 2 })
        {
            const std::vector<testbanks::Entry> bank { floatEntry ("tone", testbanks::sine (9000, 523.0, rate, 0.9f)) };
            Rig played (bank);
            VoiceRig reference (bank);
            for (const auto& [id, value] : { std::pair { "vowel", 0.85f },
                                             { "voice", 0.25f },
                                             { "tone", 0.6f },
                                             { "echo", 0.5f },
                                             { "feedback", 0.7f },
                                             { "time", 0.0123f },
                                             { "gain", 1.0f } })
                played.set (id, value);
            played.set ("drive", drive);
            played.engine.prepare (rate, played.values); // the controls start where they are
            for (int k = 0; k < 6; ++k)
            {
                played.midi (on (55 + 4 * k));
                reference.midi (on (55 + 4 * k));
            }

            const auto& chain = played.chain();
            const auto formants = chain.formants.held();
            const float g1 = formants.g1, g2 = formants.g2, c = formants.colour, t = chain.tone.hold().coefficient;
            const auto echo = chain.echo.hold();
            const float d = chain.drive.held(), e = echo.level, fb = echo.feedback, g = chain.gain.held();
            const int length = chain.echo.getLine().getNumSamples();
            const double delays[2] = { echo.timeFrames, echo.timeFrames * 1.13 + 0.05371 * rate };
            // The engine's own soft limit, with its straight-line tanh.
            auto softLimit = [] (float v) {
                const float a = std::abs (v);
                return a > 0.98f ? std::copysign (0.98f + 0.02f * fastTanh ((a - 0.98f) * 50.0f), v) : v;
            };
            std::vector<float> line[2] = { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
            float low1 = 0, band1 = 0, low2 = 0, band2 = 0, tone = 0;
            int write = 0;

            for (int block = 0; block < 12; ++block)
            {
                const auto out = played.play (700, juce::MidiBuffer {}, channels);
                for (int j = 0; j < 700; ++j)
                {
                    const float x = reference.pool.nextSample (1.0);
                    low1 = low1 + g1 * band1;
                    band1 = band1 + g1 * (x - low1 - 0.65f * band1);
                    low2 = low2 + g2 * band2;
                    band2 = band2 + g2 * (x - low2 - 0.7f * band2);
                    const float formant = (0.55f * x + 0.45f * band1) + 0.32f * band2;
                    const float y = x + c * (formant - x);
                    tone = tone + t * (y - tone);
                    float w = tone;
                    if (d > 0.0f)
                        w = w + (fastTanh ((8.0f * d + 1.0f) * w) - w) * d;
                    float taps[2];
                    for (int side = 0; side < 2; ++side)
                    {
                        const int whole = (int) delays[side];
                        const double fraction = delays[side] - whole;
                        const int r = (write - whole + length) % length;
                        const int q = (r + length - 1) % length;
                        const auto& l = line[side];
                        taps[side] = (float) (l[(size_t) r] + (l[(size_t) q] - l[(size_t) r]) * fraction);
                    }
                    line[0][(size_t) write] = fb * taps[1] + w * e;
                    line[1][(size_t) write] = fb * taps[0] + w * e;
                    write = (write + 1) % length;
                    if (channels == 2)
                    {
                        ASSERT_EQ (out.getSample (0, j), softLimit ((taps[0] * e * 0.72f + w) * g))
                            << block << " " << j;
                        ASSERT_EQ (out.getSample (1, j), softLimit ((taps[1] * e * 0.72f + w) * g))
                            << block << " " << j;
                    }
                    else
                    {
                        ASSERT_EQ (out.getSample (0, j), softLimit (((taps[0] + taps[1]) * 0.5f * e * 0.72f + w) * g))
                            << block << " " << j;
                    }
                }
            }
        }
}

TEST (Vibrato, ratiosWorkedOutTwoFramesAtATimeAreBitForBitTheSingleFrameOnes)
{
    // Neighbouring phases over the whole cycle (the pair straddles each quadrant boundary on the
    // way), every depth from the smallest to full, and pairs far apart; a pair that does not
    // qualify must say so and leave its output alone.
    int paired = 0, declined = 0;
    for (const double gap : { 5.4 / 48000.0, 0.25, 0.5 })
        for (const float depth : { 1.0e-6f, 0.013f, 0.5f, 1.0f, 4.9f })
            for (double phase = 0.0; phase + gap < 1.0; phase += 0.000713)
            {
                const double phases[2] = { phase, phase + gap };
                const float depths[2] = { depth, depth * 0.75f };
                double out[2] = { -1.0, -1.0 };
                const __m128d angle = _mm_mul_pd (_mm_set1_pd (juce::MathConstants<double>::twoPi),
                                                  _mm_loadu_pd (phases));
                if (vibratoRatioPair (angle, _mm_set_pd (depths[1], depths[0]), 0.12, out))
                {
                    ++paired;
                    for (int lane = 0; lane < 2; ++lane)
                        ASSERT_EQ (out[lane], fastExp2 (fastSin (juce::MathConstants<double>::twoPi * phases[lane])
                                                        * depths[lane] * 0.12))
                            << phase << " " << gap << " " << depth;
                }
                else
                {
                    ++declined;
                    ASSERT_EQ (out[0], -1.0);
                    ASSERT_EQ (out[1], -1.0);
                }
            }
    EXPECT_GT (paired, 0);
    EXPECT_GT (declined, 0);
}
