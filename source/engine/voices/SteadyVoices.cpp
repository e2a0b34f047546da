#include "engine/voices/SteadyVoices.h"

#include <emmintrin.h>

namespace birdsEngine
{
namespace
{
// N steady voices side by side: out = s * 1 * velocity, and the advance rate * rateScale * bend is
// the same product every frame, times that frame's pitch modulation.
template <int N, bool modulated>
void renderSteady (Voice* const* group, const double* pitchBends, const double* pitchModulation, float* sum,
                   int frames) noexcept
{
    const float* x[N];
    double position[N], advance[N], seam[N], loopEnd[N], wrapLength[N], wrapStart[N];
    int loopStart[N], crossfade[N];
    float velocity[N], out[N];
    for (int k = 0; k < N; ++k)
    {
        const Voice& voice = *group[k];
        x[k] = voice.recording->audio.getReadPointer (0);
        position[k] = voice.position;
        advance[k] = voice.rate * voice.rateScale * pitchBends[voice.channel - 1];
        loopStart[k] = voice.loopStart;
        loopEnd[k] = (double) voice.loopEnd;
        crossfade[k] = voice.crossfade;
        seam[k] = (double) (voice.loopEnd - voice.crossfade);
        wrapLength[k] = (double) (voice.loopEnd - (voice.loopStart + voice.crossfade));
        wrapStart[k] = (double) (voice.loopStart + voice.crossfade);
        velocity[k] = voice.velocity;
        out[k] = voice.lastOutput;
    }

    for (int j = 0; j < frames; ++j)
    {
        float total = sum[j];
        for (int k = 0; k < N; ++k)
        {
            float s = readAt (x[k], position[k]);
            if (crossfade[k] > 0 && position[k] >= seam[k])
                s = crossfaded (x[k], s, position[k], seam[k], loopStart[k], crossfade[k]);
            out[k] = s * velocity[k];
            total = total + out[k];
            position[k] = position[k] + (modulated ? advance[k] * pitchModulation[j] : advance[k]);
            if (position[k] >= loopEnd[k])
                position[k] = wrapped (position[k], loopEnd[k], wrapLength[k], wrapStart[k]);
        }
        sum[j] = total;
    }

    for (int k = 0; k < N; ++k)
    {
        group[k]->position = position[k];
        group[k]->lastOutput = out[k];
    }
}

// 2 * P steady voices, two to a vector register: each lane does exactly the scalar arithmetic of
// renderSteady (the same operations on the same precision), so the pair shares its conversions
// between float and double. The rare frames at the seam or at the wrap are finished lane by lane.
template <int P, bool modulated>
void renderSteadyPairs (Voice* const* group, const double* pitchBends, const double* pitchModulation, float* sum,
                        int frames) noexcept
{
    constexpr int N = 2 * P;
    const float* x[N];
    int loopStart[N], crossfade[N];
    double seamAt[N], endAt[N], wrapLength[N], wrapStart[N];
    __m128d position[P], advance[P], seam[P], loopEnd[P];
    __m128 velocity[P];
    float out[N];
    for (int k = 0; k < N; ++k)
    {
        const Voice& voice = *group[k];
        x[k] = voice.recording->audio.getReadPointer (0);
        loopStart[k] = voice.loopStart;
        crossfade[k] = voice.crossfade;
        // Without a crossfade no position reaches the seam test: it is never true.
        seamAt[k] = voice.crossfade > 0 ? (double) (voice.loopEnd - voice.crossfade) : HUGE_VAL;
        endAt[k] = (double) voice.loopEnd;
        wrapLength[k] = (double) (voice.loopEnd - (voice.loopStart + voice.crossfade));
        wrapStart[k] = (double) (voice.loopStart + voice.crossfade);
        out[k] = voice.lastOutput;
    }
    for (int p = 0; p < P; ++p)
    {
        const Voice& a = *group[2 * p];
        const Voice& b = *group[2 * p + 1];
        position[p] = _mm_set_pd (b.position, a.position);
        advance[p] = _mm_set_pd (b.rate * b.rateScale * pitchBends[b.channel - 1],
                                 a.rate * a.rateScale * pitchBends[a.channel - 1]);
        seam[p] = _mm_set_pd (seamAt[2 * p + 1], seamAt[2 * p]);
        loopEnd[p] = _mm_set_pd (endAt[2 * p + 1], endAt[2 * p]);
        velocity[p] = _mm_set_ps (0.0f, 0.0f, b.velocity, a.velocity);
    }

    for (int j = 0; j < frames; ++j)
    {
        __m128 total = _mm_set_ss (sum[j]);
        const __m128d modulation = _mm_set1_pd (pitchModulation[j]);
        for (int p = 0; p < P; ++p)
        {
            const int k = 2 * p;
            const __m128i whole = _mm_cvttpd_epi32 (position[p]);
            const __m128d fraction = _mm_sub_pd (position[p], _mm_cvtepi32_pd (whole));
            const int i0 = _mm_cvtsi128_si32 (whole);
            const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1));
            const __m128 here = _mm_unpacklo_ps (_mm_load_ss (x[k] + i0), _mm_load_ss (x[k + 1] + i1));
            const __m128 next = _mm_unpacklo_ps (_mm_load_ss (x[k] + i0 + 1), _mm_load_ss (x[k + 1] + i1 + 1));
            const __m128d read = _mm_add_pd (_mm_cvtps_pd (here),
                                             _mm_mul_pd (_mm_cvtps_pd (_mm_sub_ps (next, here)), fraction));
            __m128 s = _mm_cvtpd_ps (read);

            if (_mm_movemask_pd (_mm_cmpge_pd (position[p], seam[p])) != 0)
            {
                alignas (16) double at[2];
                alignas (16) float lanes[4];
                _mm_store_pd (at, position[p]);
                _mm_store_ps (lanes, s);
                for (int lane = 0; lane < 2; ++lane)
                    if (at[lane] >= seamAt[k + lane])
                        lanes[lane] = crossfaded (x[k + lane], lanes[lane], at[lane], seamAt[k + lane],
                                                  loopStart[k + lane], crossfade[k + lane]);
                s = _mm_load_ps (lanes);
            }

            const __m128 voiced = _mm_mul_ps (s, velocity[p]);
            total = _mm_add_ss (total, voiced);
            total = _mm_add_ss (total, _mm_shuffle_ps (voiced, voiced, 1));
            if (j == frames - 1)
            {
                out[k] = _mm_cvtss_f32 (voiced);
                out[k + 1] = _mm_cvtss_f32 (_mm_shuffle_ps (voiced, voiced, 1));
            }

            position[p] = _mm_add_pd (position[p], modulated ? _mm_mul_pd (advance[p], modulation) : advance[p]);
            if (_mm_movemask_pd (_mm_cmpge_pd (position[p], loopEnd[p])) != 0)
            {
                alignas (16) double at[2];
                _mm_store_pd (at, position[p]);
                for (int lane = 0; lane < 2; ++lane)
                    if (at[lane] >= endAt[k + lane])
                        at[lane] = wrapped (at[lane], endAt[k + lane], wrapLength[k + lane], wrapStart[k + lane]);
                position[p] = _mm_load_pd (at);
            }
        }
        sum[j] = _mm_cvtss_f32 (total);
    }

    for (int p = 0; p < P; ++p)
    {
        alignas (16) double at[2];
        _mm_store_pd (at, position[p]);
        group[2 * p]->position = at[0];
        group[2 * p + 1]->position = at[1];
    }
    for (int k = 0; k < N; ++k)
        group[k]->lastOutput = out[k];
}

template <bool modulated>
void renderRun (Voice* const* group, int count, const double* pitchBends, const double* pitchModulation, float* sum,
                int frames) noexcept
{
    int k = 0;
    for (; k + 4 <= count; k += 4)
        renderSteadyPairs<2, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
    for (; k + 2 <= count; k += 2)
        renderSteadyPairs<1, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
    for (; k < count; ++k)
        renderSteady<1, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
}
} // namespace

void renderSteadyVoices (Voice* const* group, int count, const double* pitchBends, const double* pitchModulation,
                         bool modulated, float* sum, int frames) noexcept
{
    if (modulated)
        renderRun<true> (group, count, pitchBends, pitchModulation, sum, frames);
    else
        renderRun<false> (group, count, pitchBends, pitchModulation, sum, frames);
}
} // namespace birdsEngine
