#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace birdsEngine
{
// A control value that moves to a new target in a straight line over a fixed number of frames,
// so that parameter changes never step audibly (zipper noise).
struct LinearRamp
{
    float current = 0.0f;
    float target = 0.0f;
    int framesLeft = 0;
    float step = 0.0f;
    int length = 0;

    static bool nearlyEqual (float a, float b) noexcept
    {
        if (std::isinf (a) || std::isinf (b))
            return a == b;
        const float difference = std::abs (a - b);
        const float scale = std::max (std::abs (a), std::abs (b));
        return difference
               <= std::max (std::numeric_limits<float>::min(), std::numeric_limits<float>::epsilon() * scale);
    }

    void setTarget (float v) noexcept
    {
        if (nearlyEqual (v, target))
            return;
        if (length <= 0)
        {
            current = target = v;
            framesLeft = 0;
            return;
        }
        target = v;
        framesLeft = length;
        step = (target - current) / (float) length;
    }

    void jump (float v) noexcept
    {
        current = target = v;
        framesLeft = 0;
    }

    // A new control value: ramped to, or jumped to where no ramp can be heard (preparation).
    void follow (float v, bool jumpThere) noexcept
    {
        if (jumpThere)
            jump (v);
        else
            setTarget (v);
    }

    bool settled() const noexcept { return framesLeft <= 0; }

    float next() noexcept
    {
        if (framesLeft <= 0)
            return target;
        if (--framesLeft == 0)
            current = target;
        else
            current += step;
        return current;
    }

    void reset (int newLength) noexcept
    {
        length = newLength;
        current = target;
        framesLeft = 0;
    }
};
} // namespace birdsEngine
