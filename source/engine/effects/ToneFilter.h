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
    void setRampFrames (int frames) noexcept { coefficient.reset (frames); }
    bool settled() const noexcept { return coefficient.settled(); }

    // The filter with its coefficient held, for a pass that runs it frame by frame beside other
    // stages; hand the memory back with keep.
    struct Held
    {
        float coefficient;
        float state;
    };
    Held hold() const noexcept { return { coefficient.target, state }; }
    void keep (const Held& held) noexcept { state = held.state; }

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

private:
    LinearRamp coefficient;
    float state = 0.0f;
};
} // namespace birdsEngine
