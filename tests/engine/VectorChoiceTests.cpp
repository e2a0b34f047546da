// The engine's choice of vector kernels against what the processor itself says it runs: the widest
// kernels wherever the processor has them, since the narrow ones give the same output more slowly
// and no output test can tell the two apart.

#include "EngineHarness.h"
#include "engine/vectors/CpuFeatures.h"
#include "engine/vectors/SteadyVoices.h"

#include <gtest/gtest.h>

using namespace enginetest;
using birdsEngine::SteadyKernels;

namespace birdsEngine
{
// Failures name the kernels.
void PrintTo (SteadyKernels kernels, std::ostream* out)
{
    *out << (kernels == SteadyKernels::avx2 ? "AVX2" : "SSE2");
}
} // namespace birdsEngine

TEST (VectorChoice, theEngineRunsTheAvx2KernelsWhereverTheProcessorHasAvx2)
{
    const bool processorHasAvx2 = __builtin_cpu_supports ("avx2") != 0;
    const auto expected = processorHasAvx2 ? SteadyKernels::avx2 : SteadyKernels::sse2;
    const char* const what = processorHasAvx2 ? "the processor has AVX2" : "the processor has no AVX2";

    EXPECT_EQ (birdsEngine::hasAvx2(), processorHasAvx2) << what;
    EXPECT_EQ (birdsEngine::fastestSteadyKernels(), expected) << what;

    Rig rig;
    EXPECT_EQ (rig.engine.getVoices().kernels, expected) << what << ": the engine's voices";
    EXPECT_EQ (rig.chain().vibrato.fourWide, processorHasAvx2) << what << ": the engine's vibrato";
}
