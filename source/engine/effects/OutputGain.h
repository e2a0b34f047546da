#pragma once

#include "engine/effects/LinearRamp.h"
#include "engine/vectors/WideMath.h"

namespace birdsEngine
{
// The output level, linear, with a soft limit above 0.98 that never lets a sample reach full scale.
class OutputGain
{
public:
    static constexpr float knee = 0.98f;

    static float softLimit (float v) noexcept
    {
        const float magnitude = std::abs (v);
        if (magnitude > knee)
            return std::copysign (knee + 0.02f * fastTanh ((magnitude - knee) * 50.0f), v);
        return v;
    }

    void setControls (float value, bool force) noexcept { gain.follow (value, force); }
    void setRampFrames (int frames) noexcept { gain.reset (frames); }
    // The gain a held pass applies, and the ramp to look at.
    float held() const noexcept { return gain.target; }
    const LinearRamp& ramp() const noexcept { return gain; }

    // In place; right null means mono.
    void process (float* left, float* right, int frames) noexcept
    {
        if (gain.settled())
        {
            scaleHeld (left, frames);
            if (right != nullptr)
                scaleHeld (right, frames);
            return;
        }
        for (int j = 0; j < frames; ++j)
        {
            const float g = gain.next();
            left[j] = softLimit (left[j] * g);
            if (right != nullptr)
                right[j] = softLimit (right[j] * g);
        }
    }

private:
    LinearRamp gain;

    // The held gain: the products in a pass that runs in vector registers, then the limit, which
    // leaves every sample up to the knee as it is, only where some sample passed the knee.
    void scaleHeld (float* x, int frames) const noexcept
    {
        const float g = gain.target;
        int over = 0;
        for (int j = 0; j < frames; ++j)
        {
            x[j] = x[j] * g;
            over |= std::abs (x[j]) > knee ? 1 : 0;
        }
        if (over != 0)
            for (int j = 0; j < frames; ++j)
                x[j] = softLimit (x[j]);
    }
};
} // namespace birdsEngine
