// The side-by-side reverb against the framework's own juce::Reverb: the same input, the same
// parameter changes at the same frames, and every output sample compared bit for bit.

#include "EngineHarness.h"
#include "engine/vectors/ParallelReverb.h"

#include <gtest/gtest.h>

#include <random>

using namespace enginetest;
using birdsEngine::ParallelReverb;

namespace
{
using Parameters = juce::Reverb::Parameters;

// White noise with silent stretches (the tails decay towards denormals there) and loud bursts.
std::vector<float> noise (int frames, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> x ((size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        const int phase = (i / 9000) % 4;
        const float scale = phase == 0 ? 0.5f : phase == 1 ? 0.0f : phase == 2 ? 4.0f : 1.0e-3f;
        x[(size_t) i] = uniform (random) * scale;
    }
    return x;
}

// The instrument's own output: a chord with vibrato, drive and echo, the reverb off.
std::vector<float> played (int frames, int channel)
{
    static const juce::AudioBuffer<float> out = [] {
        Rig rig ({ floatEntry ("call", testbanks::sine (30000, 2900.0, rate, 0.8f)) });
        rig.set ("vibrato", 0.6f);
        rig.set ("drive", 0.7f);
        rig.set ("echo", 0.5f);
        rig.set ("feedback", 0.7f);
        juce::MidiBuffer midi;
        for (int k = 0; k < 5; ++k)
            midi.addEvent (on (55 + 5 * k), 100 * k);
        midi.addEvent (off (60), 60000);
        return rig.play (120000, midi);
    }();
    const float* p = out.getReadPointer (channel);
    return std::vector<float> (p, p + std::min (frames, out.getNumSamples()));
}

// Every combination of low, middle and high room, damping, levels and width, frozen and not.
std::vector<Parameters> settings()
{
    std::vector<Parameters> all;
    for (float room : { 0.0f, 0.55f, 1.0f })
        for (float damping : { 0.0f, 0.52f, 1.0f })
            for (float wet : { 0.0f, 0.33f, 1.0f })
                for (float dry : { 0.0f, 0.4f, 1.0f })
                    for (float width : { 0.0f, 0.9f, 1.0f })
                        for (float freeze : { 0.0f, 0.7f })
                            all.push_back ({ room, damping, wet, dry, width, freeze });
    std::shuffle (all.begin(), all.end(), std::mt19937 (3));
    return all;
}

struct Rendition
{
    double sampleRate;
    bool stereo;
    bool realInput;
    bool flushDenormals;
};

// Plays the input through both reverbs in blocks of varying length (1 to 700 frames), a new
// setting every block or so, so most changes land while the last one is still ramping; the lines
// are cleared once on the way. Returns the first frame that differs, or -1.
long firstDifference (const Rendition& run)
{
    const int frames = 260000;
    std::vector<float> a[2], b[2];
    for (int c = 0; c < 2; ++c)
        a[c] = run.realInput ? played (frames, c) : noise (frames, 11u + (unsigned) c);
    const int length = (int) a[0].size();
    b[0] = a[0];
    b[1] = a[1];

    std::unique_ptr<juce::ScopedNoDenormals> flush;
    if (run.flushDenormals)
        flush = std::make_unique<juce::ScopedNoDenormals>();

    juce::Reverb framework;
    ParallelReverb ours;
    framework.setSampleRate (run.sampleRate);
    ours.setSampleRate (run.sampleRate);

    const auto all = settings();
    std::mt19937 random (5);
    std::uniform_int_distribution<int> blockLength (1, 700);
    size_t next = 0;
    bool cleared = false;
    for (int done = 0; done < length;)
    {
        const int n = std::min (blockLength (random), length - done);
        if (random() % 3 != 0)
        {
            const auto& setting = all[next++ % all.size()];
            framework.setParameters (setting);
            ours.setParameters (setting);
        }
        if (! cleared && done > length / 2)
        {
            framework.reset();
            ours.reset();
            cleared = true;
        }
        if (run.stereo)
        {
            framework.processStereo (a[0].data() + done, a[1].data() + done, n);
            ours.processStereo (b[0].data() + done, b[1].data() + done, n);
        }
        else
        {
            framework.processMono (a[0].data() + done, n);
            ours.processMono (b[0].data() + done, n);
        }
        for (int c = 0; c < (run.stereo ? 2 : 1); ++c)
            if (std::memcmp (a[c].data() + done, b[c].data() + done, sizeof (float) * (size_t) n) != 0)
                for (int i = done; i < done + n; ++i)
                    if (std::memcmp (&a[c][(size_t) i], &b[c][(size_t) i], sizeof (float)) != 0)
                        return i;
        done += n;
    }
    return -1;
}
} // namespace

TEST (ParallelReverb, givesTheFrameworksReverbOutputBitForBit)
{
    for (double sampleRate : { 200.0, 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        for (bool stereo : { true, false })
            for (bool realInput : { false, true })
                for (bool flushDenormals : { true, false })
                {
                    const Rendition run { sampleRate, stereo, realInput, flushDenormals };
                    EXPECT_EQ (firstDifference (run), -1)
                        << sampleRate << " Hz, " << (stereo ? "stereo" : "mono") << ", "
                        << (realInput ? "played input" : "noise") << (flushDenormals ? ", denormals flushed" : "");
                }
}

TEST (ParallelReverb, aNewRateGivesTheFrameworksOutputFromSilence)
{
    juce::Reverb framework;
    ParallelReverb ours;
    auto a = noise (30000, 2), b = a;
    framework.processMono (a.data(), 10000);
    ours.processMono (b.data(), 10000);
    framework.setSampleRate (96000.0);
    ours.setSampleRate (96000.0);
    framework.processMono (a.data() + 10000, 20000);
    ours.processMono (b.data() + 10000, 20000);
    EXPECT_EQ (std::memcmp (a.data(), b.data(), sizeof (float) * a.size()), 0);
}
