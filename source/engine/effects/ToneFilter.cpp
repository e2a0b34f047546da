#include "engine/effects/ToneFilter.h"

#include <juce_core/juce_core.h>

namespace birdsEngine
{
void ToneFilter::setControls (float tone, double sampleRate, bool force) noexcept
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr float open = 0.9999f; // and above: the signal passes unfiltered
    coefficient.follow (
        tone >= open ? 1.0f : (float) (1.0 - std::exp (-twoPi * 220.0 * std::pow (85.0, (double) tone) / sampleRate)),
        force);
}
} // namespace birdsEngine
