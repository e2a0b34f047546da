#include "engine/effects/ReverbStage.h"

namespace birdsEngine
{
namespace
{
// The framework's reverb sizes its delay lines in proportion to the rate; below this rate its
// shortest line would have no frames at all and it would read outside its buffers.
constexpr double lowestReverbRate = 200.0;
} // namespace

void ReverbStage::prepare (double sampleRate) noexcept
{
    reverb.setSampleRate (std::max (sampleRate, lowestReverbRate));
}

void ReverbStage::reset() noexcept
{
    reverb.reset();
    applied = -1.0f;
}

void ReverbStage::setSpace (float space) noexcept
{
    if (space == applied)
        return;
    if (space <= 0.0f && applied > 0.0f)
        reverb.reset();
    ParallelReverb::Parameters settings;
    settings.roomSize = 0.55f;
    settings.damping = 0.52f;
    settings.wetLevel = 0.24f * space;
    settings.dryLevel = 0.5f;
    settings.width = 0.9f;
    settings.freezeMode = 0.0f;
    reverb.setParameters (settings);
    applied = space;
}

void ReverbStage::process (float* left, float* right, int frames) noexcept
{
    if (applied <= 0.0f)
        return;
    if (right != nullptr)
        reverb.processStereo (left, right, frames);
    else
        reverb.processMono (left, frames);
}
} // namespace birdsEngine
