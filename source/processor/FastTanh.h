#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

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
    // Taylor series of e^r to r^11 (below 1e-14 relative for |r| <= 0.347), in Estrin's
    // scheme so that its multiplications do not wait on one another.
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double r8 = r4 * r4;
    const double p01 = 1.0 + r;
    const double p23 = 0.5 + r * (1.0 / 6.0);
    const double p45 = 1.0 / 24.0 + r * (1.0 / 120.0);
    const double p67 = 1.0 / 720.0 + r * (1.0 / 5040.0);
    const double p89 = 1.0 / 40320.0 + r * (1.0 / 362880.0);
    const double p1011 = 1.0 / 3628800.0 + r * (1.0 / 39916800.0);
    const double p = (p01 + r2 * p23) + r4 * (p45 + r2 * p67) + r8 * (p89 + r2 * p1011);
    const std::uint64_t bits = (std::uint64_t) (n + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    const double e = p * scale;

    const double t = 1.0 - 2.0 / (e + 1.0);
    return (float) (v < 0.0f ? -t : t);
}
