#pragma once

#include "scene/Rasteriser.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace birds3d
{

// The two source pixels a target pixel is drawn from along one axis, and the share of the second
// (0 … 256).
struct StretchTap
{
    int first;
    int second;
    int weight;
};

// Draws a premultiplied ARGB image stretched over the whole of an RGB or ARGB image, with bilinear
// resampling at pixel centres, composited over what is there. The column tables are kept between
// calls and rebuilt only when either size changes, so a steady animation allocates nothing.
class StretchedBlend
{
public:
    // `opaque` bounds the source pixels that may be non-transparent; the rest of the source is
    // skipped.
    void draw (const juce::Image::BitmapData& source, PixelBox opaque, juce::Image::BitmapData& target);

private:
    void prepare (int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    std::vector<StretchTap> columns;
    int sourceWidth = 0;
    int sourceHeight = 0;
    int targetHeight = 0;
};

} // namespace birds3d
