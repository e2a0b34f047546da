#include "editor/LogoImage.h"

#include <map>
#include <vector>

namespace
{
constexpr int largestKept = 320; // enough for the largest logo (58 pixels) at more than four times scale

// Half the width and height, each pixel the average of the 2 × 2 it covers (premultiplied ARGB).
juce::Image halved (const juce::Image& source)
{
    const int w = juce::jmax (1, source.getWidth() / 2), h = juce::jmax (1, source.getHeight() / 2);
    juce::Image result (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            juce::uint32 sum[4] {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const auto* p = in.getPixelPointer (juce::jmin (2 * x + dx, in.width - 1),
                                                        juce::jmin (2 * y + dy, in.height - 1));
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            auto* q = out.getPixelPointer (x, y);
            for (int c = 0; c < 4; ++c)
                q[c] = (juce::uint8) ((sum[c] + 2) / 4);
        }
    }
    return result;
}

std::vector<juce::Image> halvings (const char* data, int size)
{
    auto level = juce::ImageFileFormat::loadFrom (data, (size_t) size).convertedToFormat (juce::Image::ARGB);
    std::vector<juce::Image> levels;
    while (level.isValid())
    {
        if (level.getWidth() <= largestKept)
            levels.push_back (level);
        if (level.getWidth() == 1 && level.getHeight() == 1)
            break;
        level = halved (level);
    }
    return levels; // largest first
}
} // namespace

juce::Image logoImage (const char* data, int size, int pixels)
{
    static std::map<const char*, std::vector<juce::Image>> logos;
    auto found = logos.find (data);
    if (found == logos.end())
        found = logos.emplace (data, halvings (data, size)).first;

    const auto& levels = found->second;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
        if (level->getWidth() >= pixels)
            return *level;
    return levels.empty() ? juce::Image() : levels.front();
}
