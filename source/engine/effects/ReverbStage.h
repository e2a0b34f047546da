#pragma once

#include "engine/vectors/ParallelReverb.h"

namespace birdsEngine
{
// The framework's reverb (computed side by side, to the same bit) at a fixed room, its wet level following "space". It
// runs only while the space is above 0; switched off it forgets its tail, so that switching it on again starts silent.
class ReverbStage
{
public:
    void prepare (double sampleRate) noexcept;
    // Forgets the tail; the next setSpace applies its parameters whatever they are.
    void reset() noexcept;
    void setSpace (float space) noexcept;
    // In place; right null means mono.
    void process (float* left, float* right, int frames) noexcept;

    // The space last handed to the reverb; negative when none has been since the reset.
    float appliedSpace() const noexcept { return applied; }

private:
    ParallelReverb reverb;
    float applied = -1.0f;
};
} // namespace birdsEngine
