#pragma once

#include "engine/effects/LinearRamp.h"

namespace birdsEngine
{
// The "vowel": two state-variable band-passes at formant frequencies set by the vowel and voice
// controls, blended into the dry signal as far as those controls are from neutral.
class FormantFilter
{
public:
    struct State
    {
        float low1 = 0.0f, band1 = 0.0f, low2 = 0.0f, band2 = 0.0f;
    };

    // The two filter coefficients and the blend, for one frame.
    struct Gains
    {
        float g1, g2, colour;
    };

    // One frame through the filters and the blend.
    static float step (State& s, const Gains& k, float x) noexcept
    {
        s.low1 = s.low1 + k.g1 * s.band1;
        s.band1 = s.band1 + k.g1 * (x - s.low1 - 0.65f * s.band1);
        s.low2 = s.low2 + k.g2 * s.band2;
        s.band2 = s.band2 + k.g2 * (x - s.low2 - 0.7f * s.band2);
        const float formant = (0.55f * x + 0.45f * s.band1) + 0.32f * s.band2;
        return x + k.colour * (formant - x);
    }

    void setControls (double vowel, double voice, double sampleRate, bool force) noexcept;
    void reset() noexcept { state = {}; }

    // n frames in place, the controls ramping as they go.
    void process (float* x, int n) noexcept;

    void setRampFrames (int frames) noexcept
    {
        for (auto* ramp : { &formant1, &formant2, &colour })
            ramp->reset (frames);
    }

    // The held controls and the filters' memories, for a pass that runs the filter frame by frame
    // beside other stages; hand the memories back with keep.
    Gains held() const noexcept { return { formant1.target, formant2.target, colour.target }; }
    State memory() const noexcept { return state; }
    void keep (const State& memories) noexcept { state = memories; }
    bool settled() const noexcept { return formant1.settled() && formant2.settled() && colour.settled(); }

private:
    LinearRamp formant1, formant2, colour;
    State state;
};
} // namespace birdsEngine
