#pragma once

#include "engine/effects/LinearRamp.h"
#include "engine/vectors/WideMath.h"

namespace birdsEngine
{
// The saturation: a tanh whose gain and share of the signal both grow with the drive amount.
class Drive
{
public:
    // One frame at drive amount d (above 0).
    static float step (float w, float d) noexcept { return w + (fastTanh ((8.0f * d + 1.0f) * w) - w) * d; }

    // n frames in place at a held amount d (above 0), four frames to a register.
    static void process (float* w, int n, float d) noexcept
    {
        const __m128 gain = _mm_set1_ps (8.0f * d + 1.0f);
        const __m128 share = _mm_set1_ps (d);
        int j = 0;
        for (; j + 4 <= n; j += 4)
        {
            const __m128 x = _mm_loadu_ps (w + j);
            const __m128 t = fastTanh (_mm_mul_ps (gain, x));
            _mm_storeu_ps (w + j, _mm_add_ps (x, _mm_mul_ps (_mm_sub_ps (t, x), share)));
        }
        for (; j < n; ++j)
            w[j] = step (w[j], d);
    }

    void setControls (float drive, bool force) noexcept { amount.follow (drive, force); }
    void setRampFrames (int frames) noexcept { amount.reset (frames); }
    bool settled() const noexcept { return amount.settled(); }
    // The amount a held pass runs at.
    float held() const noexcept { return amount.target; }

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

private:
    LinearRamp amount;
};
} // namespace birdsEngine
