#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace birdsEngine
{
// Elementary functions for the per-frame stages, written out so that they compile to straight-line
// arithmetic (no library call, no table) that overlaps with its neighbours.

// e^t for |t| <= 0.35 by its Taylor series to t^13 (relative error below 1e-16), evaluated in
// Estrin's scheme so that the multiplications do not wait on one another.
inline double expNearZero (double t) noexcept
{
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double t8 = t4 * t4;
    const double p01 = 1.0 + t;
    const double p23 = 0.5 + t * (1.0 / 6.0);
    const double p45 = 1.0 / 24.0 + t * (1.0 / 120.0);
    const double p67 = 1.0 / 720.0 + t * (1.0 / 5040.0);
    const double p89 = 1.0 / 40320.0 + t * (1.0 / 362880.0);
    const double p1011 = 1.0 / 3628800.0 + t * (1.0 / 39916800.0);
    const double p1213 = 1.0 / 479001600.0 + t * (1.0 / 6227020800.0);
    return (p01 + t2 * p23) + t4 * (p45 + t2 * p67) + t8 * ((p89 + t2 * p1011) + t4 * p1213);
}

// tanh of a float, evaluated in double precision: the float result is the correctly rounded tanh
// apart from rare half-way cases, within one unit in the last place of std::tanh. It has no
// table, no call and no data-dependent branch, so the saturation stage can afford one per frame.
inline float fastTanh (float v) noexcept
{
    const double x = std::abs ((double) v);
    // Below 2^-12, tanh(x) rounds to x itself; above 9.1 it rounds to 1.
    if (x < 0.000244140625)
        return v;
    const double a = x < 9.1 ? x : 9.1;

    // e^(2a) = 2^n * 2^r with |r| <= 0.5, the power of two built from its bits.
    constexpr double log2e = 1.4426950408889634074;
    constexpr double ln2 = 0.69314718055994530942;
    const double y = 2.0 * a * log2e;
    const int n = (int) (y + 0.5);
    const double r = (y - n) * ln2;
    const double p = expNearZero (r);
    const std::uint64_t bits = (std::uint64_t) (n + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    const double e = p * scale;

    const double t = 1.0 - 2.0 / (e + 1.0);
    return (float) (v < 0.0f ? -t : t);
}

// sin of a double in [-4 pi, 4 pi] (the vibrato's phase angle), to within an ulp: reduction by
// multiples of pi/2 in two parts, then the classic odd and even kernels on [-pi/4, pi/4].
inline double fastSin (double a) noexcept
{
    constexpr double twoOverPi = 0.63661977236758134308;
    constexpr double halfPiHigh = 1.57079632673412561417e+00; // 33 bits: k * halfPiHigh is exact
    constexpr double halfPiLow = 6.07710050650619224932e-11;
    const double scaled = a * twoOverPi;
    const int k = (int) (scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    const double r = (a - k * halfPiHigh) - k * halfPiLow;
    const double z = r * r;

    double result;
    if ((k & 1) == 0)
    {
        const double s = 8.33333333332248946124e-03
                         + z
                               * (-1.98412698298579493134e-04
                                  + z
                                        * (2.75573137070700676789e-06
                                           + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
        result = r + z * r * (-1.66666666666666324348e-01 + z * s);
    }
    else
    {
        const double c
            = 4.16666666666666019037e-02
              + z
                    * (-1.38888888888741095749e-03
                       + z
                             * (2.48015872894767294178e-05
                                + z
                                      * (-2.75573143513906633035e-07
                                         + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11))));
        const double hz = 0.5 * z;
        const double w = 1.0 - hz;
        result = w + (((1.0 - w) - hz) + z * z * c);
    }
    return (k & 2) != 0 ? -result : result;
}

// 2^v for |v| <= 0.5 (vibrato ratios stay far inside), relative error below 1e-15; larger v goes
// to the library.
inline double fastExp2 (double v) noexcept
{
    if (! (std::abs (v) <= 0.5))
        return std::exp2 (v);
    constexpr double ln2 = 0.69314718055994530942;
    return expNearZero (v * ln2);
}
} // namespace birdsEngine
