// The vibrato's ratios four frames to a register (AVX2) against two (SSE2): the same to the bit.

#include "engine/effects/Vibrato.h"
#include "engine/vectors/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using birdsEngine::Vibrato;

namespace
{
// Chunks of random lengths with the depth gliding to random targets (off, full, in between and
// beyond full, where the ratio leaves the fast exponential's range), across several cycles.
TEST (VibratoKernels, fourFramesToARegisterGiveTheRatiosOfTwoToTheBit)
{
    // The processor itself is asked, not the engine's choice, so a wrong choice cannot skip this.
    if (! __builtin_cpu_supports ("avx2"))
        GTEST_SKIP() << "no AVX2 on this processor";

    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        Vibrato wide, narrow;
        wide.fourWide = true;
        narrow.fourWide = false;
        for (auto* v : { &wide, &narrow })
        {
            v->prepare (rate);
            v->setRampFrames (576);
        }

        std::mt19937 random (11);
        const float targets[] = { 0.0f, 1.0f, 0.5f, 0.001f, 4.5f, 6.0f };
        int moving = 0;
        for (int chunk = 0; chunk < 3000; ++chunk)
        {
            if (random() % 8 == 0)
            {
                const float target = targets[random() % std::size (targets)];
                const bool jump = random() % 3 == 0;
                wide.setControls (target, jump);
                narrow.setControls (target, jump);
            }
            const int n = 1 + (int) (random() % Vibrato::maximumFrames);
            double a[Vibrato::maximumFrames], b[Vibrato::maximumFrames];
            wide.ratios (a, n);
            narrow.ratios (b, n);
            ASSERT_EQ (0, std::memcmp (a, b, sizeof (double) * (size_t) n)) << "rate " << rate << " chunk " << chunk;
            for (int j = 0; j < n; ++j)
                moving += a[j] != 1.0;
        }
        EXPECT_GT (moving, 10000) << "rate " << rate;
    }
}
} // namespace
