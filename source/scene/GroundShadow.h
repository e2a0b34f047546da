#pragma once

#include "scene/Landscape.h"

#include <juce_graphics/juce_graphics.h>

namespace birds3d
{

// The soft shadow under a bird that stands on the ground (and, in the wetlands, a ripple ring
// around its feet), fading as the bird takes off, blended into the view's pixels. Woodland
// perchers cast none. `coverageRow` holds at least the view's width plus one floats.
void drawGroundShadow (juce::Image::BitmapData& view, float* coverageRow, int plan, float level);
// The same in the given landscape, where the species lives elsewhere than its plan says.
void drawGroundShadow (juce::Image::BitmapData& view, float* coverageRow, int plan, float level, Habitat habitat);

} // namespace birds3d
