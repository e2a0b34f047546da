#pragma once

#include <juce_graphics/juce_graphics.h>

namespace birds3d
{

// Antialiased ellipses blended straight into an RGB or ARGB image's pixels, without the toolkit's
// path machinery (which builds a new edge table on every call). `coverageRow` is scratch space for
// one line of fill coverage and must hold at least the image's width plus one floats.
void fillEllipse (juce::Image::BitmapData& image, float* coverageRow, juce::Rectangle<float> box, juce::Colour colour);

// The outline of the ellipse in `box`, `thickness` pixels wide and centred on it.
void outlineEllipse (juce::Image::BitmapData& image, juce::Rectangle<float> box, float thickness, juce::Colour colour);

} // namespace birds3d
