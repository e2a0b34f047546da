#pragma once

#include <cmath>

namespace birds3d
{

// A point or direction in model space: +x forward, +y up, z lateral (left eye at -z).
struct Vec
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline Vec operator+ (Vec a, Vec b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
inline Vec operator- (Vec a, Vec b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
inline Vec operator* (Vec a, float k)
{
    return { a.x * k, a.y * k, a.z * k };
}
inline Vec operator* (float k, Vec a)
{
    return a * k;
}

inline float dot (Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec cross (Vec a, Vec b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

inline float length (Vec a)
{
    return std::sqrt (dot (a, a));
}

// Unit vector, or a zero vector for a (near) zero input: the squared length is clamped so that
// degenerate tubes collapse instead of dividing by zero.
inline Vec normalised (Vec a)
{
    constexpr float smallestSquare = 1.0e-8f;
    const float square = dot (a, a);
    return a * (1.0f / std::sqrt (square < smallestSquare ? smallestSquare : square));
}

} // namespace birds3d
