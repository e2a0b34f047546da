#include "scene/StretchedBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace birds3d
{

namespace
{

// Samples are taken at pixel centres, as the toolkit's bilinear resampling does; the edges repeat.
StretchTap tapFor (int index, float scale, int sourceSize)
{
    const float s = std::clamp ((static_cast<float> (index) + 0.5f) * scale - 0.5f, 0.0f,
                                static_cast<float> (sourceSize - 1));
    const int first = static_cast<int> (s);
    return { first, std::min (first + 1, sourceSize - 1),
             static_cast<int> ((s - static_cast<float> (first)) * 256.0f) };
}

std::uint32_t channelSum (std::uint32_t p00, std::uint32_t p01, std::uint32_t p10, std::uint32_t p11, int shift,
                          std::uint32_t w00, std::uint32_t w01, std::uint32_t w10, std::uint32_t w11)
{
    const auto c = [shift] (std::uint32_t p) { return (p >> shift) & 0xffu; };
    return (c (p00) * w00 + c (p01) * w01 + c (p10) * w10 + c (p11) * w11 + 0x8000u) >> 16;
}

template <typename PixelType>
void drawRows (const juce::Image::BitmapData& source, juce::Image::BitmapData& target, int firstColumn, int lastColumn,
               int firstRow, int lastRow, float rowScale, const StretchTap* taps)
{
    for (int y = firstRow; y <= lastRow; ++y)
    {
        const StretchTap row = tapFor (y, rowScale, source.height);
        const auto wy = static_cast<std::uint32_t> (row.weight);
        const auto* upper = reinterpret_cast<const std::uint32_t*> (source.getLinePointer (row.first));
        const auto* lower = reinterpret_cast<const std::uint32_t*> (source.getLinePointer (row.second));
        auto* line = reinterpret_cast<PixelType*> (target.getLinePointer (y));
        for (int x = firstColumn; x <= lastColumn; ++x)
        {
            const StretchTap& tap = taps[x];
            std::uint32_t const p00 = upper[tap.first], p01 = upper[tap.second];
            std::uint32_t const p10 = lower[tap.first], p11 = lower[tap.second];
            if ((p00 | p01 | p10 | p11) == 0)
                continue;
            const auto wx = static_cast<std::uint32_t> (tap.weight);
            std::uint32_t const w00 = (256 - wx) * (256 - wy), w01 = wx * (256 - wy);
            std::uint32_t const w10 = (256 - wx) * wy, w11 = wx * wy;
            juce::PixelARGB const ink (
                static_cast<juce::uint8> (channelSum (p00, p01, p10, p11, 24, w00, w01, w10, w11)),
                static_cast<juce::uint8> (channelSum (p00, p01, p10, p11, 16, w00, w01, w10, w11)),
                static_cast<juce::uint8> (channelSum (p00, p01, p10, p11, 8, w00, w01, w10, w11)),
                static_cast<juce::uint8> (channelSum (p00, p01, p10, p11, 0, w00, w01, w10, w11)));
            line[x].blend (ink);
        }
    }
}

} // namespace

void StretchedBlend::prepare (int newSourceWidth, int newSourceHeight, int targetWidth, int newTargetHeight)
{
    if (newSourceWidth == sourceWidth && newSourceHeight == sourceHeight && newTargetHeight == targetHeight
        && static_cast<int> (columns.size()) == targetWidth)
        return;
    sourceWidth = newSourceWidth;
    sourceHeight = newSourceHeight;
    targetHeight = newTargetHeight;
    columns.resize (static_cast<std::size_t> (targetWidth));
    const float scale = static_cast<float> (sourceWidth) / static_cast<float> (targetWidth);
    for (int x = 0; x < targetWidth; ++x)
        columns[static_cast<std::size_t> (x)] = tapFor (x, scale, sourceWidth);
}

void StretchedBlend::draw (const juce::Image::BitmapData& source, PixelBox opaque, juce::Image::BitmapData& target)
{
    if (opaque.isEmpty() || source.width < 1 || source.height < 1 || target.width < 1 || target.height < 1
        || source.pixelFormat != juce::Image::ARGB)
        return;
    prepare (source.width, source.height, target.width, target.height);

    // Only the target pixels that draw on the opaque box can change.
    int firstColumn = 0;
    while (firstColumn < target.width && columns[static_cast<std::size_t> (firstColumn)].second < opaque.left)
        ++firstColumn;
    int lastColumn = target.width - 1;
    while (lastColumn >= firstColumn && columns[static_cast<std::size_t> (lastColumn)].first > opaque.right)
        --lastColumn;
    const float rowScale = static_cast<float> (source.height) / static_cast<float> (target.height);
    int firstRow = 0;
    while (firstRow < target.height && tapFor (firstRow, rowScale, source.height).second < opaque.top)
        ++firstRow;
    int lastRow = target.height - 1;
    while (lastRow >= firstRow && tapFor (lastRow, rowScale, source.height).first > opaque.bottom)
        --lastRow;
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;

    if (target.pixelFormat == juce::Image::RGB)
        drawRows<juce::PixelRGB> (source, target, firstColumn, lastColumn, firstRow, lastRow, rowScale, columns.data());
    else if (target.pixelFormat == juce::Image::ARGB)
        drawRows<juce::PixelARGB> (source, target, firstColumn, lastColumn, firstRow, lastRow, rowScale,
                                   columns.data());
}

} // namespace birds3d
