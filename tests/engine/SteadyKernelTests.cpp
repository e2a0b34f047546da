// The steady-voice kernels, two voices to a register (SSE2) and four (AVX2), on the same voices:
// the same sums and the same voice states to the bit.

#include "EngineHarness.h"
#include "engine/vectors/SteadyVoices.h"

#include <gtest/gtest.h>

#include <random>

using namespace enginetest;
using birdsEngine::SteadyKernels;

namespace
{
// Recordings of noise of several lengths, each with its own loop; some loops have no crossfade.
struct Recordings
{
    explicit Recordings (std::mt19937& random)
    {
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
        for (int r = 0; r < 5; ++r)
        {
            auto& recording = all.emplace_back();
            const int frames = 300 + 2000 * r;
            recording.audio.setSize (1, frames);
            for (int i = 0; i < frames; ++i)
                recording.audio.setSample (0, i, sample (random));
        }
    }
    std::vector<BirdRecording> all;
};

// Twelve steady voices on random recordings, at random places in their loops (often just before
// the seam or the end), at random rates, channels and velocities.
std::vector<Voice> steadyVoices (const Recordings& recordings, std::mt19937& random)
{
    auto uniform = [&] (double low, double high) {
        return std::uniform_real_distribution<double> (low, high) (random);
    };
    std::vector<Voice> voices (12);
    for (auto& v : voices)
    {
        const auto& recording = recordings.all[random() % recordings.all.size()];
        const int frames = recording.audio.getNumSamples();
        v.recording = &recording;
        v.loopStart = (int) uniform (0, frames / 4);
        v.loopEnd = frames - 1 - (int) uniform (0, frames / 8);
        v.crossfade = random() % 3 == 0 ? 0 : (int) uniform (1, (v.loopEnd - v.loopStart) / 4);
        const double toEnd = random() % 2 == 0 ? uniform (0.0, 40.0) : uniform (0.0, v.loopEnd - v.loopStart);
        v.position = v.loopEnd - toEnd;
        v.rate = v.targetRate = std::exp2 (uniform (-3.0, 3.0));
        v.rateScale = uniform (0.5, 2.0);
        v.level = 1.0f;
        v.velocity = (float) uniform (0.0, 1.0);
        v.channel = 1 + (int) (random() % 16);
    }
    return voices;
}

struct Rendered
{
    std::vector<float> sum;
    std::vector<Voice> voices;
};

// `count` voices from the first, over blocks of `frames` frames, by the given kernels.
Rendered render (std::vector<Voice> voices, int count, int frames, bool modulated, SteadyKernels kernels, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> around (0.97, 1.03);
    double bends[16];
    for (auto& b : bends)
        b = around (random);
    Rendered out { {}, {} };
    Voice* group[12];
    for (int k = 0; k < count; ++k)
        group[k] = &voices[(size_t) k];
    for (int block = 0; block < 6; ++block)
    {
        std::vector<double> modulation ((size_t) frames, 1.0);
        std::vector<float> sum ((size_t) frames);
        for (int j = 0; j < frames; ++j)
        {
            sum[(size_t) j] = (float) (around (random) - 1.0);
            if (modulated)
                modulation[(size_t) j] = around (random);
        }
        birdsEngine::renderSteadyVoices (group, count, bends, modulation.data(), modulated, sum.data(), frames,
                                         kernels);
        out.sum.insert (out.sum.end(), sum.begin(), sum.end());
    }
    out.voices = voices;
    return out;
}
} // namespace

TEST (SteadyKernels, fourToARegisterGiveTheSameSumsAndStatesAsTwoToARegister)
{
    // The processor itself is asked, not the engine's choice, so a wrong choice cannot skip this.
    if (! __builtin_cpu_supports ("avx2"))
        GTEST_SKIP() << "this processor has no AVX2: only the SSE2 kernels run here";

    std::mt19937 random (17);
    const Recordings recordings (random);
    int compared = 0;
    for (int trial = 0; trial < 60; ++trial)
    {
        const auto voices = steadyVoices (recordings, random);
        for (int count = 1; count <= 12; ++count)
            for (bool modulated : { false, true })
            {
                const int frames = 1 + (int) (random() % 128);
                const auto a = render (voices, count, frames, modulated, SteadyKernels::sse2, (unsigned) trial);
                const auto b = render (voices, count, frames, modulated, SteadyKernels::avx2, (unsigned) trial);
                ASSERT_EQ (std::memcmp (a.sum.data(), b.sum.data(), sizeof (float) * a.sum.size()), 0)
                    << "trial " << trial << ", " << count << " voices, " << frames << " frames";
                for (int k = 0; k < count; ++k)
                {
                    ASSERT_EQ (
                        std::memcmp (&a.voices[(size_t) k].position, &b.voices[(size_t) k].position, sizeof (double)),
                        0)
                        << "trial " << trial << ", voice " << k;
                    ASSERT_EQ (std::memcmp (&a.voices[(size_t) k].lastOutput, &b.voices[(size_t) k].lastOutput,
                                            sizeof (float)),
                               0)
                        << "trial " << trial << ", voice " << k;
                }
                ++compared;
            }
    }
    EXPECT_EQ (compared, 60 * 12 * 2);
}
