#pragma once

#include "engine/effects/FastMath.h"
#include "engine/effects/LinearRamp.h"

namespace birdsEngine
{
// The output level, linear, with a soft limit above 0.98 that never lets a sample reach full scale.
class OutputGain
{
public:
    static float softLimit (float v) noexcept
    {
        constexpr float knee = 0.98f;
        const float magnitude = std::abs (v);
        if (magnitude > knee)
            return std::copysign (knee + 0.02f * fastTanh ((magnitude - knee) * 50.0f), v);
        return v;
    }

    void setControls (float value, bool force) noexcept { gain.follow (value, force); }

    // In place; right null means mono.
    void process (float* left, float* right, int frames) noexcept
    {
        for (int j = 0; j < frames; ++j)
        {
            const float g = gain.next();
            left[j] = softLimit (left[j] * g);
            if (right != nullptr)
                right[j] = softLimit (right[j] * g);
        }
    }

    LinearRamp gain;
};
} // namespace birdsEngine
