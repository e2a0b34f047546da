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
    void reset() noexcept { state = 0.0f; }

    LinearRamp coefficient;
    float state = 0.0f;
};
} // namespace birdsEngine
