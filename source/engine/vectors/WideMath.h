#pragma once

// The vector forms of the fast functions: two or four lanes of the scalar kernels, lane for lane
// the same operations in the same order, so each lane's result is bit for bit the scalar one. The
// AVX2 forms are compiled for that target alone; callers choose them by hasAvx2() where they are built.

#include "engine/vectors/FastMath.h"

#include <emmintrin.h>
#include <immintrin.h>

namespace birdsEngine
{
// Two lanes of the scalar kernels, lane for lane the same operations in the same order, so each
// lane's result is bit for bit the scalar one.
inline __m128d expNearZero (__m128d t) noexcept
{
    auto add = [] (__m128d a, __m128d b) { return _mm_add_pd (a, b); };
    auto mul = [] (__m128d a, __m128d b) { return _mm_mul_pd (a, b); };
    auto k = [] (double v) { return _mm_set1_pd (v); };
    const __m128d t2 = mul (t, t);
    const __m128d t4 = mul (t2, t2);
    const __m128d t8 = mul (t4, t4);
    const __m128d p01 = add (k (1.0), t);
    const __m128d p23 = add (k (0.5), mul (t, k (1.0 / 6.0)));
    const __m128d p45 = add (k (1.0 / 24.0), mul (t, k (1.0 / 120.0)));
    const __m128d p67 = add (k (1.0 / 720.0), mul (t, k (1.0 / 5040.0)));
    const __m128d p89 = add (k (1.0 / 40320.0), mul (t, k (1.0 / 362880.0)));
    const __m128d p1011 = add (k (1.0 / 3628800.0), mul (t, k (1.0 / 39916800.0)));
    const __m128d p1213 = add (k (1.0 / 479001600.0), mul (t, k (1.0 / 6227020800.0)));
    return add (add (add (p01, mul (t2, p23)), mul (t4, add (p45, mul (t2, p67)))),
                mul (t8, add (add (p89, mul (t2, p1011)), mul (t4, p1213))));
}

// fastTanh of four floats, lane for lane the same operations in the same order (two lanes of
// double at a time), so each result is bit for bit the scalar one.
inline __m128 fastTanh (__m128 v) noexcept
{
    constexpr double log2e = 1.4426950408889634074;
    constexpr double ln2 = 0.69314718055994530942;
    auto c = [] (double x) { return _mm_set1_pd (x); };
    auto half = [&] (__m128d wide) {
        const __m128d sign = _mm_set1_pd (-0.0);
        const __m128d x = _mm_andnot_pd (sign, wide);
        const __m128d a = _mm_min_pd (x, c (9.1)); // x < 9.1 ? x : 9.1
        const __m128d y = _mm_mul_pd (_mm_mul_pd (c (2.0), a), c (log2e));
        const __m128i n = _mm_cvttpd_epi32 (_mm_add_pd (y, c (0.5)));
        const __m128d r = _mm_mul_pd (_mm_sub_pd (y, _mm_cvtepi32_pd (n)), c (ln2));
        const __m128d p = expNearZero (r);
        const __m128i exponent = _mm_add_epi32 (n, _mm_set1_epi32 (1023));
        const __m128d scale = _mm_castsi128_pd (
            _mm_slli_epi64 (_mm_unpacklo_epi32 (exponent, _mm_setzero_si128()), 52));
        const __m128d e = _mm_mul_pd (p, scale);
        const __m128d t = _mm_sub_pd (c (1.0), _mm_div_pd (c (2.0), _mm_add_pd (e, c (1.0))));
        const __m128d signed_ = _mm_xor_pd (t, _mm_and_pd (_mm_cmplt_pd (wide, _mm_setzero_pd()), sign));
        // Below 2^-12 the value itself.
        const __m128d small = _mm_cmplt_pd (x, c (0.000244140625));
        return _mm_cvtpd_ps (_mm_or_pd (_mm_and_pd (small, wide), _mm_andnot_pd (small, signed_)));
    };
    return _mm_movelh_ps (half (_mm_cvtps_pd (v)), half (_mm_cvtps_pd (_mm_movehl_ps (v, v))));
}

// The four-lane operations the AVX2 kernels below are written in.
namespace wide
{
#define BIRDS_AVX2 __attribute__ ((target ("avx2"), always_inline)) inline
BIRDS_AVX2 __m256d add (__m256d a, __m256d b) noexcept
{
    return _mm256_add_pd (a, b);
}
BIRDS_AVX2 __m256d sub (__m256d a, __m256d b) noexcept
{
    return _mm256_sub_pd (a, b);
}
BIRDS_AVX2 __m256d mul (__m256d a, __m256d b) noexcept
{
    return _mm256_mul_pd (a, b);
}
BIRDS_AVX2 __m256d c (double v) noexcept
{
    return _mm256_set1_pd (v);
}
#undef BIRDS_AVX2
} // namespace wide

// Four lanes of expNearZero (AVX), lane for lane the scalar operations in the same order.
__attribute__ ((target ("avx2"), always_inline)) inline __m256d expNearZero (__m256d t) noexcept
{
    using namespace wide;
    const __m256d t2 = mul (t, t);
    const __m256d t4 = mul (t2, t2);
    const __m256d t8 = mul (t4, t4);
    const __m256d p01 = add (c (1.0), t);
    const __m256d p23 = add (c (0.5), mul (t, c (1.0 / 6.0)));
    const __m256d p45 = add (c (1.0 / 24.0), mul (t, c (1.0 / 120.0)));
    const __m256d p67 = add (c (1.0 / 720.0), mul (t, c (1.0 / 5040.0)));
    const __m256d p89 = add (c (1.0 / 40320.0), mul (t, c (1.0 / 362880.0)));
    const __m256d p1011 = add (c (1.0 / 3628800.0), mul (t, c (1.0 / 39916800.0)));
    const __m256d p1213 = add (c (1.0 / 479001600.0), mul (t, c (1.0 / 6227020800.0)));
    return add (add (add (p01, mul (t2, p23)), mul (t4, add (p45, mul (t2, p67)))),
                mul (t8, add (add (p89, mul (t2, p1011)), mul (t4, p1213))));
}

// The vibrato's ratios fastExp2 (fastSin (angle) * depth * octaves) for two frames at once, when
// both angles are at least 0, their quadrants share their parity and both powers stay within half
// an octave; otherwise nothing is written and false tells the caller to use the scalar kernels.
inline bool vibratoRatioPair (__m128d angle, __m128d depth, double octaves, double* out) noexcept
{
    constexpr double twoOverPi = 0.63661977236758134308;
    constexpr double halfPiHigh = 1.57079632673412561417e+00;
    constexpr double halfPiLow = 6.07710050650619224932e-11;
    constexpr double ln2 = 0.69314718055994530942;
    const __m128d scaled = _mm_mul_pd (angle, _mm_set1_pd (twoOverPi));
    if (_mm_movemask_pd (_mm_cmplt_pd (scaled, _mm_setzero_pd())) != 0)
        return false;
    const __m128i k = _mm_cvttpd_epi32 (_mm_add_pd (scaled, _mm_set1_pd (0.5)));
    const int k0 = _mm_cvtsi128_si32 (k);
    const int k1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (k, 1));
    if (((k0 ^ k1) & 1) != 0)
        return false;
    const __m128d kd = _mm_cvtepi32_pd (k);
    const __m128d r = _mm_sub_pd (_mm_sub_pd (angle, _mm_mul_pd (kd, _mm_set1_pd (halfPiHigh))),
                                  _mm_mul_pd (kd, _mm_set1_pd (halfPiLow)));
    const __m128d z = _mm_mul_pd (r, r);
    auto add = [] (__m128d a, __m128d b) { return _mm_add_pd (a, b); };
    auto mul = [] (__m128d a, __m128d b) { return _mm_mul_pd (a, b); };
    auto c = [] (double v) { return _mm_set1_pd (v); };

    __m128d result;
    if ((k0 & 1) == 0)
    {
        const __m128d s = add (c (8.33333333332248946124e-03),
                               mul (z, add (c (-1.98412698298579493134e-04),
                                            mul (z, add (c (2.75573137070700676789e-06),
                                                         mul (z, add (c (-2.50507602534068634195e-08),
                                                                      mul (z, c (1.58969099521155010221e-10)))))))));
        result = add (r, mul (mul (z, r), add (c (-1.66666666666666324348e-01), mul (z, s))));
    }
    else
    {
        const __m128d q = add (
            c (4.16666666666666019037e-02),
            mul (z, add (c (-1.38888888888741095749e-03),
                         mul (z, add (c (2.48015872894767294178e-05),
                                      mul (z, add (c (-2.75573143513906633035e-07),
                                                   mul (z, add (c (2.08757232129817482790e-09),
                                                                mul (z, c (-1.13596475577881948265e-11)))))))))));
        const __m128d hz = mul (c (0.5), z);
        const __m128d w = _mm_sub_pd (c (1.0), hz);
        result = add (w, add (_mm_sub_pd (_mm_sub_pd (c (1.0), w), hz), mul (mul (z, z), q)));
    }
    // Negate the lanes whose quadrant has bit 1 set.
    const __m128i flip = _mm_slli_epi64 (_mm_and_si128 (_mm_shuffle_epi32 (k, 0x50), _mm_set1_epi32 (2)), 62);
    result = _mm_xor_pd (result, _mm_castsi128_pd (flip));

    const __m128d v = mul (mul (result, depth), c (octaves));
    const __m128d magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), v);
    if (_mm_movemask_pd (_mm_cmple_pd (magnitude, _mm_set1_pd (0.5))) != 3)
        return false;
    _mm_storeu_pd (out, expNearZero (mul (v, c (ln2))));
    return true;
}

// vibratoRatioPair for four frames at once (AVX2), under the same conditions on all four; lane for
// lane the same operations in the same order.
__attribute__ ((target ("avx2"))) inline bool vibratoRatioQuad (__m256d angle, __m256d depth, double octaves,
                                                                double* out) noexcept
{
    constexpr double twoOverPi = 0.63661977236758134308;
    constexpr double halfPiHigh = 1.57079632673412561417e+00;
    constexpr double halfPiLow = 6.07710050650619224932e-11;
    constexpr double ln2 = 0.69314718055994530942;
    using namespace wide;
    const __m256d scaled = mul (angle, c (twoOverPi));
    if (_mm256_movemask_pd (_mm256_cmp_pd (scaled, _mm256_setzero_pd(), _CMP_LT_OQ)) != 0)
        return false;
    const __m128i k = _mm256_cvttpd_epi32 (add (scaled, c (0.5)));
    const __m128i odd = _mm_and_si128 (k, _mm_set1_epi32 (1));
    if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (odd, _mm_shuffle_epi32 (odd, 0))) != 0xffff)
        return false;
    const __m256d kd = _mm256_cvtepi32_pd (k);
    const __m256d r = sub (sub (angle, mul (kd, c (halfPiHigh))), mul (kd, c (halfPiLow)));
    const __m256d z = mul (r, r);

    __m256d result;
    if ((_mm_cvtsi128_si32 (k) & 1) == 0)
    {
        const __m256d s = add (c (8.33333333332248946124e-03),
                               mul (z, add (c (-1.98412698298579493134e-04),
                                            mul (z, add (c (2.75573137070700676789e-06),
                                                         mul (z, add (c (-2.50507602534068634195e-08),
                                                                      mul (z, c (1.58969099521155010221e-10)))))))));
        result = add (r, mul (mul (z, r), add (c (-1.66666666666666324348e-01), mul (z, s))));
    }
    else
    {
        const __m256d q = add (
            c (4.16666666666666019037e-02),
            mul (z, add (c (-1.38888888888741095749e-03),
                         mul (z, add (c (2.48015872894767294178e-05),
                                      mul (z, add (c (-2.75573143513906633035e-07),
                                                   mul (z, add (c (2.08757232129817482790e-09),
                                                                mul (z, c (-1.13596475577881948265e-11)))))))))));
        const __m256d hz = mul (c (0.5), z);
        const __m256d w = sub (c (1.0), hz);
        result = add (w, add (sub (sub (c (1.0), w), hz), mul (mul (z, z), q)));
    }
    // Negate the lanes whose quadrant has bit 1 set.
    const __m256i flip = _mm256_slli_epi64 (_mm256_cvtepu32_epi64 (_mm_and_si128 (k, _mm_set1_epi32 (2))), 62);
    result = _mm256_xor_pd (result, _mm256_castsi256_pd (flip));

    const __m256d v = mul (mul (result, depth), c (octaves));
    const __m256d magnitude = _mm256_andnot_pd (c (-0.0), v);
    if (_mm256_movemask_pd (_mm256_cmp_pd (magnitude, c (0.5), _CMP_LE_OQ)) != 15)
        return false;
    _mm256_storeu_pd (out, expNearZero (mul (v, c (ln2))));
    return true;
}
} // namespace birdsEngine
