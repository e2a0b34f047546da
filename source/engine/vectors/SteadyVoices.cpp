/*
 * Mixes looping voices into a mono sum, several at a time in vector lanes. A run passes from
 * renderSteadyVoices to renderRun, which cuts it into groups and gives each group to a kernel as
 * wide as the group. A kernel loads the voices' state into locals, renders the whole block, then
 * writes back just position and lastOutput. sum carries the result from one group to the next, so
 * groups must run in voice order. The kernels repeat the same operations at the same precision,
 * because a change of order or rounding in one would make the output depend on how voices were
 * grouped.
 */
#include "engine/vectors/SteadyVoices.h"

#include "engine/vectors/CpuFeatures.h"

#include <immintrin.h>

#include <cstdint>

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
        // Channels count from 1, so channel 1 takes pitchBends[0]. The factors are multiplied in
        // the same order in the other kernels, which keeps the rounding equal.
        advance[k] = voice.rate * voice.rateScale * pitchBends[voice.channel - 1];
        loopStart[k] = voice.loopStart;
        loopEnd[k] = (double) voice.loopEnd;
        crossfade[k] = voice.crossfade;
        // With loopStart 100, loopEnd 1000 and crossfade 50, the seam is at 950, wrapStart is 150
        // and wrapLength is 850, the distance from 150 to 1000.
        seam[k] = (double) (voice.loopEnd - voice.crossfade);
        wrapLength[k] = (double) (voice.loopEnd - (voice.loopStart + voice.crossfade));
        wrapStart[k] = (double) (voice.loopStart + voice.crossfade);
        velocity[k] = voice.velocity;
        out[k] = voice.lastOutput;
    }

    for (int j = 0; j < frames; ++j)
    {
        // Starting from what is already in sum and adding voice by voice gives the order that the
        // wider kernels have to reproduce.
        float total = sum[j];
        for (int k = 0; k < N; ++k)
        {
            float s = readAt (x[k], position[k]);
            // With no crossfade the seam would equal the loop end; the first test keeps a zero
            // length out of crossfaded.
            if (crossfade[k] > 0 && position[k] >= seam[k])
                s = crossfaded (x[k], s, position[k], seam[k], loopStart[k], crossfade[k]);
            out[k] = s * velocity[k];
            total = total + out[k];
            position[k] = position[k] + (modulated ? advance[k] * pitchModulation[j] : advance[k]);
            // Tested after the advance, so the position carried into the next frame, or into the
            // next call, has already been through the wrap.
            if (position[k] >= loopEnd[k])
                position[k] = wrapped (position[k], loopEnd[k], wrapLength[k], wrapStart[k]);
        }
        sum[j] = total;
    }

    // With zero frames this writes back the values that were loaded, so the voices stay as they
    // were.
    for (int k = 0; k < N; ++k)
    {
        group[k]->position = position[k];
        group[k]->lastOutput = out[k];
    }
}

// A vector kernel's voice, for the rare frames finished lane by lane.
struct Lane
{
    const float* x;
    int loopStart, crossfade;
    // The bounds are doubles, like the positions they are compared with.
    double seam, end, wrapLength, wrapStart;
};

// The vector kernels make a single seam comparison per lane, with no separate test for a
// crossfade. An infinite seam makes that comparison false for any finite position, so crossfaded
// is not called with a zero length.
Lane laneOf (const Voice& voice) noexcept
{
    // Without a crossfade no position reaches the seam test: it is never true.
    return { voice.recording->audio.getReadPointer (0),
             voice.loopStart,
             voice.crossfade,
             voice.crossfade > 0 ? (double) (voice.loopEnd - voice.crossfade) : HUGE_VAL,
             (double) voice.loopEnd,
             (double) (voice.loopEnd - (voice.loopStart + voice.crossfade)),
             (double) (voice.loopStart + voice.crossfade) };
}

// The readings s of L lanes at positions `at`, crossfaded where a lane has passed its seam.
template <int L> void crossfadeLanes (const Lane* lanes, const double* at, float* s) noexcept
{
    // The caller knows just that at least one lane has reached its seam, so each lane is tested
    // again and the others keep their reading.
    for (int k = 0; k < L; ++k)
        if (at[k] >= lanes[k].seam)
            s[k] = crossfaded (lanes[k].x, s[k], at[k], lanes[k].seam, lanes[k].loopStart, lanes[k].crossfade);
}

// The positions `at` of L lanes, wrapped where a lane has passed its loop end.
template <int L> void wrapLanes (const Lane* lanes, double* at) noexcept
{
    // As at the seam, one lane over its end brings the whole group here, and lanes still short of
    // theirs must keep their position.
    for (int k = 0; k < L; ++k)
        if (at[k] >= lanes[k].end)
            at[k] = wrapped (at[k], lanes[k].end, lanes[k].wrapLength, lanes[k].wrapStart);
}

// 2 * P steady voices, two to a vector register: each lane does exactly the scalar arithmetic of
// renderSteady (the same operations on the same precision), so the pair shares its conversions
// between float and double. The rare frames at the seam or at the wrap are finished lane by lane.
template <int P, bool modulated>
void renderSteadyPairs (Voice* const* group, const double* pitchBends, const double* pitchModulation, float* sum,
                        int frames) noexcept
{
    constexpr int N = 2 * P;
    Lane lanes[N];
    __m128d position[P], advance[P], seam[P], loopEnd[P];
    __m128 velocity[P];
    float out[N];
    for (int k = 0; k < N; ++k)
    {
        lanes[k] = laneOf (*group[k]);
        // Seeds the output so that a block of zero frames leaves lastOutput unchanged.
        out[k] = group[k]->lastOutput;
    }
    for (int p = 0; p < P; ++p)
    {
        const Voice& a = *group[2 * p];
        const Voice& b = *group[2 * p + 1];
        // _mm_set_pd takes the high lane first: the even voice a goes to the low lane, matching
        // lanes[2 * p], and b to the high one.
        position[p] = _mm_set_pd (b.position, a.position);
        advance[p] = _mm_set_pd (b.rate * b.rateScale * pitchBends[b.channel - 1],
                                 a.rate * a.rateScale * pitchBends[a.channel - 1]);
        seam[p] = _mm_set_pd (lanes[2 * p + 1].seam, lanes[2 * p].seam);
        loopEnd[p] = _mm_set_pd (lanes[2 * p + 1].end, lanes[2 * p].end);
        // Two floats fill half a register; the upper lanes are zero and stay out of the sum.
        velocity[p] = _mm_set_ps (0.0f, 0.0f, b.velocity, a.velocity);
    }

    for (int j = 0; j < frames; ++j)
    {
        __m128 total = _mm_set_ss (sum[j]);
        // This is read in the unmodulated kernel too, so pitchModulation must point to at least
        // `frames` values in either case.
        const __m128d modulation = _mm_set1_pd (pitchModulation[j]);
        for (int p = 0; p < P; ++p)
        {
            const int k = 2 * p;
            // Truncation splits a position into frame and fraction: 10.25 gives 10 and 0.25. The
            // frame number has to fit in 32 bits.
            const __m128i whole = _mm_cvttpd_epi32 (position[p]);
            const __m128d fraction = _mm_sub_pd (position[p], _mm_cvtepi32_pd (whole));
            const int i0 = _mm_cvtsi128_si32 (whole);
            const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1));
            const float* x0 = lanes[k].x;
            const float* x1 = lanes[k + 1].x;
            const __m128 here = _mm_unpacklo_ps (_mm_load_ss (x0 + i0), _mm_load_ss (x1 + i1));
            // The frame after the position is read even when the fraction is zero, so the
            // recording's data must extend one frame past the last whole position.
            const __m128 next = _mm_unpacklo_ps (_mm_load_ss (x0 + i0 + 1), _mm_load_ss (x1 + i1 + 1));
            // The difference is taken in float and the rest in double, then narrowed once. Frames
            // 2.0 and 4.0 at fraction 0.25 give 2.0 + 2.0 * 0.25 = 2.5. Moving the subtraction to
            // double could change the last bit.
            const __m128d read = _mm_add_pd (_mm_cvtps_pd (here),
                                             _mm_mul_pd (_mm_cvtps_pd (_mm_sub_ps (next, here)), fraction));
            __m128 s = _mm_cvtpd_ps (read);

            // The mask is nonzero if either lane has reached its seam. This must come before the
            // advance, since the crossfade needs the position that was just read.
            if (_mm_movemask_pd (_mm_cmpge_pd (position[p], seam[p])) != 0)
            {
                alignas (16) double at[2];
                alignas (16) float readings[4];
                _mm_store_pd (at, position[p]);
                _mm_store_ps (readings, s);
                crossfadeLanes<2> (lanes + k, at, readings);
                s = _mm_load_ps (readings);
            }

            const __m128 voiced = _mm_mul_ps (s, velocity[p]);
            // The lanes are added one after the other, not to each other first, because float
            // addition depends on order. From a total of 1e8, adding -1e8 and then 1 gives 1,
            // while adding their rounded sum gives 0.
            total = _mm_add_ss (total, voiced);
            total = _mm_add_ss (total, _mm_shuffle_ps (voiced, voiced, 1));
            // lastOutput needs just the block's final frame, so the lanes are unpacked once.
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
                wrapLanes<2> (lanes + k, at);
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

// Four steady voices in the lanes of AVX2 registers.
struct Quad
{
    // Of these, position alone changes from frame to frame; quadFrame updates it in place.
    __m256d position, advance, seam, loopEnd;
    __m256i base; // each recording's first frame
    __m128 velocity;
};

// One frame of a quad: each lane's output, the positions moved on. Lane by lane the arithmetic of
// renderSteadyPairs; each voice's two frames around its position come in one 64-bit load.
template <bool modulated>
__attribute__ ((target ("avx2"), always_inline)) inline __m128 quadFrame (Quad& v, const Lane* lanes,
                                                                          double modulation) noexcept
{
    alignas (32) double at[4];
    const __m128i whole = _mm256_cvttpd_epi32 (v.position);
    const __m256d fraction = _mm256_sub_pd (v.position, _mm256_cvtepi32_pd (whole));
    // Addresses are computed in bytes: the frame number is widened to 64 bits and shifted left by
    // 2, as a float takes four bytes. Frame 10 lies 40 bytes past the base.
    alignas (32) const double* from[4]; // [h0 n0 h1 n1], [h2 n2 h3 n3]
    _mm256_store_si256 ((__m256i*) from,
                        _mm256_add_epi64 (v.base, _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (whole), 2)));
    const __m128 low = _mm_castpd_ps (_mm_loadh_pd (_mm_load_sd (from[0]), from[1]));
    const __m128 high = _mm_castpd_ps (_mm_loadh_pd (_mm_load_sd (from[2]), from[3]));
    // Even elements are the frames at the positions and odd ones the frames after them, so the two
    // shuffles give [h0 h1 h2 h3] and [n0 n1 n2 n3].
    const __m128 here = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
    const __m128 next = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
    // Product and sum are rounded separately, as in the pair kernel. A fused multiply-add would
    // round once and could give different bits.
    const __m256d read = _mm256_add_pd (_mm256_cvtps_pd (here),
                                        _mm256_mul_pd (_mm256_cvtps_pd (_mm_sub_ps (next, here)), fraction));
    __m128 s = _mm256_cvtpd_ps (read);

    if (_mm256_movemask_pd (_mm256_cmp_pd (v.position, v.seam, _CMP_GE_OQ)) != 0)
    {
        alignas (16) float readings[4];
        _mm256_store_pd (at, v.position);
        _mm_store_ps (readings, s);
        crossfadeLanes<4> (lanes, at, readings);
        s = _mm_load_ps (readings);
    }

    // The reading in s is already complete, so moving the position here affects the next call, not
    // the value returned below.
    v.position = _mm256_add_pd (v.position,
                                modulated ? _mm256_mul_pd (v.advance, _mm256_set1_pd (modulation)) : v.advance);
    if (_mm256_movemask_pd (_mm256_cmp_pd (v.position, v.loopEnd, _CMP_GE_OQ)) != 0)
    {
        _mm256_store_pd (at, v.position);
        wrapLanes<4> (lanes, at);
        v.position = _mm256_load_pd (at);
    }
    return _mm_mul_ps (s, v.velocity);
}

// 4 * Q steady voices, four to a register (AVX2).
template <int Q, bool modulated>
__attribute__ ((target ("avx2"))) void renderSteadyQuads (Voice* const* group, const double* pitchBends,
                                                          const double* pitchModulation, float* sum,
                                                          int frames) noexcept
{
    constexpr int N = 4 * Q;
    // These arrays gather the voices' fields for aligned loads, which require this alignment. `at`
    // is used again at the end to bring the positions back.
    alignas (32) double at[N];
    alignas (32) double steps[N];
    alignas (32) double seams[N];
    alignas (32) double ends[N];
    alignas (32) long long address[N];
    alignas (16) float velocities[N];
    float out[N];
    Lane lanes[N];
    for (int k = 0; k < N; ++k)
    {
        const Voice& voice = *group[k];
        lanes[k] = laneOf (voice);
        // Kept as an integer so that quadFrame can compute four read addresses with one vector
        // addition.
        address[k] = (long long) (std::uintptr_t) lanes[k].x;
        seams[k] = lanes[k].seam;
        ends[k] = lanes[k].end;
        at[k] = voice.position;
        steps[k] = voice.rate * voice.rateScale * pitchBends[voice.channel - 1];
        velocities[k] = voice.velocity;
        out[k] = voice.lastOutput;
    }
    Quad quads[Q];
    for (int q = 0; q < Q; ++q)
    {
        quads[q].position = _mm256_load_pd (at + 4 * q);
        quads[q].advance = _mm256_load_pd (steps + 4 * q);
        quads[q].seam = _mm256_load_pd (seams + 4 * q);
        quads[q].loopEnd = _mm256_load_pd (ends + 4 * q);
        quads[q].base = _mm256_load_si256 ((const __m256i*) (address + 4 * q));
        quads[q].velocity = _mm_load_ps (velocities + 4 * q);
    }

    // Four frames at a time: each quad's four frames are turned into four voices' frames, so that
    // the sum takes them in voice order with one addition for the four frames.
    int j = 0;
    for (; j + 4 <= frames; j += 4)
    {
        __m128 total = _mm_loadu_ps (sum + j);
        for (int q = 0; q < Q; ++q)
        {
            Quad& v = quads[q];
            const Lane* l = lanes + 4 * q;
            // Each call moves the quad on by one frame, so the four must run in frame order.
            __m128 v0 = quadFrame<modulated> (v, l, pitchModulation[j]);
            __m128 v1 = quadFrame<modulated> (v, l, pitchModulation[j + 1]);
            __m128 v2 = quadFrame<modulated> (v, l, pitchModulation[j + 2]);
            __m128 v3 = quadFrame<modulated> (v, l, pitchModulation[j + 3]);
            // Saved before the transpose, while v3 still holds four voices at one frame;
            // afterwards it holds one voice over four frames. If frames is not a multiple of 4,
            // the loop below saves the outputs instead.
            if (j + 4 == frames)
                _mm_storeu_ps (out + 4 * q, v3);
            _MM_TRANSPOSE4_PS (v0, v1, v2, v3);
            // After the transpose v0 is the quad's first voice at frames j to j + 3. The nesting
            // adds the voices in index order, separately in each frame.
            total = _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_add_ps (total, v0), v1), v2), v3);
        }
        _mm_storeu_ps (sum + j, total);
    }
    // Takes the up to three frames left over: of 10, frames 8 and 9. The shuffles bring lanes 1, 2
    // and 3 down in turn, so the voices are again added in index order.
    for (; j < frames; ++j)
    {
        __m128 total = _mm_set_ss (sum[j]);
        for (int q = 0; q < Q; ++q)
        {
            const __m128 voiced = quadFrame<modulated> (quads[q], lanes + 4 * q, pitchModulation[j]);
            total = _mm_add_ss (total, voiced);
            total = _mm_add_ss (total, _mm_shuffle_ps (voiced, voiced, 1));
            total = _mm_add_ss (total, _mm_movehl_ps (voiced, voiced));
            total = _mm_add_ss (total, _mm_shuffle_ps (voiced, voiced, 3));
            if (j == frames - 1)
                _mm_storeu_ps (out + 4 * q, voiced);
        }
        sum[j] = _mm_cvtss_f32 (total);
    }

    for (int q = 0; q < Q; ++q)
        _mm256_store_pd (at + 4 * q, quads[q].position);
    for (int k = 0; k < N; ++k)
    {
        group[k]->position = at[k];
        group[k]->lastOutput = out[k];
    }
}

// Widest groups go first and k only moves forward, so voices reach sum in index order. With AVX2,
// 23 voices split into 12 + 8 + 2 + 1; with SSE2, into five fours, a pair and a single.
template <bool modulated>
void renderRun (Voice* const* group, int count, const double* pitchBends, const double* pitchModulation, float* sum,
                int frames, SteadyKernels kernels) noexcept
{
    int k = 0;
    if (kernels == SteadyKernels::avx2)
    {
        for (; k + 12 <= count; k += 12)
            renderSteadyQuads<3, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
        for (; k + 8 <= count; k += 8)
            renderSteadyQuads<2, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
        for (; k + 4 <= count; k += 4)
            renderSteadyQuads<1, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
    }
    // After the AVX2 loops at most three voices remain, so this loop then does nothing and the
    // next two finish the run.
    for (; k + 4 <= count; k += 4)
        renderSteadyPairs<2, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
    for (; k + 2 <= count; k += 2)
        renderSteadyPairs<1, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
    for (; k < count; ++k)
        renderSteady<1, modulated> (group + k, pitchBends, pitchModulation, sum, frames);
}

// Chosen once, when the library loads (the audio thread never waits on a first-use guard).
const SteadyKernels fastest = hasAvx2() ? SteadyKernels::avx2 : SteadyKernels::sse2;
} // namespace

SteadyKernels fastestSteadyKernels() noexcept
{
    return fastest;
}

// The voices must satisfy isSteady: level, releaseStep and targetRate are not read here, so a
// voice still changing would be rendered as if it were not. Passing avx2 requires a processor that
// has it, as nothing below checks again.
void renderSteadyVoices (Voice* const* group, int count, const double* pitchBends, const double* pitchModulation,
                         bool modulated, float* sum, int frames, SteadyKernels kernels) noexcept
{
    // Turning the flag into a template argument settles the choice at compile time, leaving no
    // test of it in the frame loops.
    if (modulated)
        renderRun<true> (group, count, pitchBends, pitchModulation, sum, frames, kernels);
    else
        renderRun<false> (group, count, pitchBends, pitchModulation, sum, frames, kernels);
}
} // namespace birdsEngine
