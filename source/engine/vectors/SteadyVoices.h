#pragma once

#include "engine/voices/Voice.h"

namespace birdsEngine
{
// A voice whose every per-frame update but the read position leaves it unchanged: not releasing,
// at full level (the attack's min keeps it there) and at a rate that the glide no longer moves.
inline bool isSteady (const Voice& voice, double glideCoefficient) noexcept
{
    return voice.releaseStep == 0.0f && voice.level == 1.0f
           && voice.rate + (voice.targetRate - voice.rate) * glideCoefficient == voice.rate;
}

// The steady-voice kernels: two voices to a register (SSE2, every x86-64 machine) or four (AVX2,
// where the processor has it). Both give the same output to the bit.
enum class SteadyKernels
{
    sse2,
    avx2
};

// AVX2 where this processor runs it, else SSE2.
SteadyKernels fastestSteadyKernels() noexcept;

// Adds a run of steady voices (in index order) to sum[] over `frames` frames, side by side in
// vector registers where it can. Each frame gets the voices added in index order, with the
// arithmetic of the general path at level 1 and a constant rate. Without `modulated` every pitch
// ratio is 1.
void renderSteadyVoices (Voice* const* group, int count, const double* pitchBends, const double* pitchModulation,
                         bool modulated, float* sum, int frames,
                         SteadyKernels kernels = fastestSteadyKernels()) noexcept;
} // namespace birdsEngine
