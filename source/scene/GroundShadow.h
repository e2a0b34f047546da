#pragma once

#include <juce_graphics/juce_graphics.h>

namespace birds3d
{

// The soft shadow under a bird that stands on the ground (and, in the wetlands, a ripple ring
// around its feet), fading as the bird takes off. Woodland perchers cast none.
void drawGroundShadow (juce::Graphics& g, float width, float height, int plan, float level);

} // namespace birds3d
