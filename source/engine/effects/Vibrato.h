#pragma once

#include "engine/effects/LinearRamp.h"
#include "engine/vectors/CpuFeatures.h"

namespace birdsEngine
{
// A 5.4 Hz sine that bends every voice's pitch, up to 0.12 octave each way at full depth. It comes
// first in the chain but acts on the voices: its output is a pitch ratio per frame.
class Vibrato
{
public:
    static constexpr int maximumFrames = 128; // frames worked out at once

    void prepare (double sampleRate) noexcept;
    void reset() noexcept { phase = 0.0; }

    // The pitch ratios of the next n frames. The phase and the depth run frame by frame (the phase
    // whether or not the vibrato is on); the ratios, independent of one another, follow as a pass.
    void ratios (double* modulation, int n) noexcept;

    void setControls (float vibrato, bool force) noexcept { depth.follow (vibrato, force); }
    void setRampFrames (int frames) noexcept { depth.reset (frames); }

    // Four frames to a register (AVX2) where the processor has it, else two: the same ratios to the bit.
    bool fourWide = hasAvx2();

private:
    LinearRamp depth;
    double phase = 0.0; // cycles, 0 to below 1
    double phaseStep = 0.0;
};
} // namespace birdsEngine
