#pragma once

#include "engine/effects/LinearRamp.h"

namespace birdsEngine
{
// A one-pole low-pass at 220 x 85^tone Hz (220 Hz at 0, about 18.7 kHz at 1), open at the top.
class ToneFilter
{
public:
    // One frame: the filter's memory moves toward y by the coefficient t.
    static float step (float& state, float t, float y) noexcept
    {
        state = state + t * (y - state);
        return state;
    }

    void setControls (float tone, double sampleRate, bool force) noexcept;

    // n frames in place, the coefficient ramping as it goes.
    void process (float* x, int n) noexcept
    {
        // In locals: the signal could alias the members, which would then be kept in memory.
        float s = state;
        auto t = coefficient;
        for (int j = 0; j < n; ++j)
            x[j] = step (s, t.next(), x[j]);
        state = s;
        coefficient = t;
    }
    void reset() noexcept { state = 0.0f; }

    LinearRamp coefficient;
    float state = 0.0f;
};
} // namespace birdsEngine
