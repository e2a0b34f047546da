#include "engine/effects/Vibrato.h"

#include "engine/vectors/CpuFeatures.h"
#include "engine/vectors/WideMath.h"

#include <juce_core/juce_core.h>

namespace birdsEngine
{
namespace
{
constexpr double vibratoHz = 5.4;
constexpr double vibratoOctaves = 0.12;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// One frame's ratio from its phase (in place) and depth: 1 exactly while the depth is 0.
inline void ratio (const float* depth, double* modulation, int j) noexcept
{
    modulation[j] = depth[j] > 0.0f ? fastExp2 (fastSin (twoPi * modulation[j]) * depth[j] * vibratoOctaves) : 1.0;
}

// Frames from..to-1, two at a time where both qualify for the paired kernel, which is lane for lane
// the single-frame arithmetic.
void ratiosByTwo (const float* depths, double* modulation, int from, int to) noexcept
{
    int j = from;
    for (; j + 1 < to; j += 2)
    {
        if (depths[j] > 0.0f && depths[j + 1] > 0.0f)
        {
            const __m128d angle = _mm_mul_pd (_mm_set1_pd (twoPi), _mm_loadu_pd (modulation + j));
            const __m128d pair = _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 ((const __m128i*) (depths + j))));
            if (vibratoRatioPair (angle, pair, vibratoOctaves, modulation + j))
                continue;
        }
        ratio (depths, modulation, j);
        ratio (depths, modulation, j + 1);
    }
    for (; j < to; ++j)
        ratio (depths, modulation, j);
}

// Four frames at a time (AVX2) where all four qualify, the others two at a time.
__attribute__ ((target ("avx2"))) void ratiosByFour (const float* depths, double* modulation, int n) noexcept
{
    int j = 0;
    for (; j + 3 < n; j += 4)
    {
        const __m128 quad = _mm_loadu_ps (depths + j);
        const int positive = _mm_movemask_ps (_mm_cmpgt_ps (quad, _mm_setzero_ps()));
        if (positive == 0) // the vibrato off: every ratio exactly 1
        {
            _mm256_storeu_pd (modulation + j, _mm256_set1_pd (1.0));
            continue;
        }
        if (positive == 15)
        {
            const __m256d angle = _mm256_mul_pd (_mm256_set1_pd (twoPi), _mm256_loadu_pd (modulation + j));
            if (vibratoRatioQuad (angle, _mm256_cvtps_pd (quad), vibratoOctaves, modulation + j))
                continue;
        }
        ratiosByTwo (depths, modulation, j, j + 4);
    }
    ratiosByTwo (depths, modulation, j, n);
}
} // namespace

void Vibrato::prepare (double sampleRate) noexcept
{
    phaseStep = vibratoHz / sampleRate;
}

void Vibrato::ratios (double* modulation, int n) noexcept
{
    // The phase in a local of its own: the output could alias a member, and would keep it in memory.
    float depths[maximumFrames];
    double at = phase;
    for (int j = 0; j < n; ++j)
    {
        depths[j] = depth.next();
        at += phaseStep;
        if (at >= 1.0)
            at -= std::floor (at);
        modulation[j] = at;
    }
    phase = at;

    if (fourWide)
        ratiosByFour (depths, modulation, n);
    else
        ratiosByTwo (depths, modulation, 0, n);
}
} // namespace birdsEngine
