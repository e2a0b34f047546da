#pragma once

#include "engine/effects/FastMath.h"
#include "engine/effects/LinearRamp.h"

namespace birdsEngine
{
// The saturation: a tanh whose gain and share of the signal both grow with the drive amount.
class Drive
{
public:
    // One frame at drive amount d (above 0).
    static float step (float w, float d) noexcept { return w + (fastTanh ((8.0f * d + 1.0f) * w) - w) * d; }

    void setControls (float drive, bool force) noexcept { amount.follow (drive, force); }

    // Whether any frame of the ramp's way can be above 0: values never cross zero inside a ramp
    // between two values that are not above it.
    bool engaged() const noexcept { return amount.target > 0.0f || amount.current > 0.0f; }

    // n frames in place, the amount ramping as it goes.
    void process (float* w, int n) noexcept
    {
        // In a local: the signal could alias the ramp, which would then be kept in memory.
        auto d = amount;
        if (! engaged())
            for (int j = 0; j < n; ++j)
                d.next();
        else
            for (int j = 0; j < n; ++j)
                if (const float now = d.next(); now > 0.0f)
                    w[j] = step (w[j], now);
        amount = d;
    }

    LinearRamp amount;
};
} // namespace birdsEngine
