#include "scene/EllipseFill.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

// Coverage is found on this many sub-lines per pixel line, each span measured exactly across.
constexpr int subLines = 16;
constexpr float subLineWeight = 1.0f / static_cast<float> (subLines);
constexpr float faintest = 1.0f / 512.0f; // coverage that would not change an 8-bit pixel

struct Ellipse
{
    float centreX;
    float centreY;
    float radiusX;
    float radiusY;
};

// Adds `weight` times the part of each pixel of the row that lies within [left, right).
void addSpan (float* row, int width, float left, float right, float weight)
{
    left = std::max (left, 0.0f);
    right = std::min (right, static_cast<float> (width));
    if (! (left < right))
        return;
    const int first = static_cast<int> (left);
    const int last = static_cast<int> (right);
    if (first == last)
    {
        row[first] += (right - left) * weight;
        return;
    }
    row[first] += (static_cast<float> (first + 1) - left) * weight;
    for (int x = first + 1; x < last; ++x)
        row[x] += weight;
    if (last < width)
        row[last] += (right - static_cast<float> (last)) * weight;
}

// Adds the ellipse's coverage of pixel line `y` to the row, scaled by `weight`.
void addEllipseLine (float* row, int width, int y, const Ellipse& e, float weight)
{
    if (e.radiusX <= 0.0f || e.radiusY <= 0.0f)
        return;
    for (int s = 0; s < subLines; ++s)
    {
        const float sy = static_cast<float> (y) + (static_cast<float> (s) + 0.5f) * subLineWeight;
        const float dy = (sy - e.centreY) / e.radiusY;
        if (dy * dy >= 1.0f)
            continue;
        const float half = e.radiusX * std::sqrt (1.0f - dy * dy);
        addSpan (row, width, e.centreX - half, e.centreX + half, weight * subLineWeight);
    }
}

template <typename PixelType> void blendPixel (PixelType& pixel, float cover, juce::Colour colour)
{
    const auto a = static_cast<juce::uint8> (std::lround (255.0f * colour.getFloatAlpha() * std::min (cover, 1.0f)));
    juce::PixelARGB ink (a, colour.getRed(), colour.getGreen(), colour.getBlue());
    ink.premultiply();
    pixel.blend (ink);
}

template <typename PixelType>
void blendRow (juce::Image::BitmapData& image, int y, const float* row, int first, int last, juce::Colour colour)
{
    auto* line = reinterpret_cast<PixelType*> (image.getLinePointer (y));
    for (int x = first; x <= last; ++x)
        if (row[x] >= faintest)
            blendPixel (line[x], row[x], colour);
}

// The nearest point of the ellipse to (x, y), relative to its centre, by a few steps of a trig-free
// iteration that stays stable on very flat ellipses.
void nearestOnEllipse (float x, float y, const Ellipse& e, float& nearX, float& nearY)
{
    const float px = std::abs (x), py = std::abs (y);
    const float a = e.radiusX, b = e.radiusY;
    float tx = 0.70710678f, ty = 0.70710678f;
    for (int i = 0; i < 3; ++i)
    {
        const float ex = (a * a - b * b) * tx * tx * tx / a;
        const float ey = (b * b - a * a) * ty * ty * ty / b;
        const float r = std::hypot (a * tx - ex, b * ty - ey);
        const float q = std::max (std::hypot (px - ex, py - ey), 1.0e-6f);
        tx = std::clamp (((px - ex) * r / q + ex) / a, 0.0f, 1.0f);
        ty = std::clamp (((py - ey) * r / q + ey) / b, 0.0f, 1.0f);
        const float t = std::max (std::hypot (tx, ty), 1.0e-6f);
        tx /= t;
        ty /= t;
    }
    nearX = std::copysign (a * tx, x);
    nearY = std::copysign (b * ty, y);
}

// The share of a unit pixel on the near side of a line through its centre offset by `t` along
// the unit normal (nx, ny): the integral of the pixel's projection onto the normal.
float shareBelow (float t, float nx, float ny)
{
    float u = std::abs (nx), v = std::abs (ny);
    if (u < v)
        std::swap (u, v);
    const float outer = 0.5f * (u + v);
    const float inner = 0.5f * (u - v);
    if (t <= -outer)
        return 0.0f;
    if (t >= outer)
        return 1.0f;
    if (t < -inner)
        return (t + outer) * (t + outer) / (2.0f * u * v);
    if (t <= inner)
        return t / u + 0.5f;
    return 1.0f - (outer - t) * (outer - t) / (2.0f * u * v);
}

// Every pixel near the ellipse gets the part of its area that lies within half the thickness of
// the curve, measured across the curve as a stroking pen would.
template <typename PixelType>
void strokeEllipse (juce::Image::BitmapData& image, const Ellipse& e, float thickness, juce::Colour colour)
{
    const float half = 0.5f * thickness;
    const float reach = half + 0.75f; // beyond this distance a pixel cannot touch the stroke
    const float smaller = std::min (e.radiusX, e.radiusY);
    const int top = std::max (0, static_cast<int> (std::floor (e.centreY - e.radiusY - reach)));
    const int bottom = std::min (image.height - 1, static_cast<int> (std::ceil (e.centreY + e.radiusY + reach)));
    const int first = std::max (0, static_cast<int> (std::floor (e.centreX - e.radiusX - reach)));
    const int last = std::min (image.width - 1, static_cast<int> (std::ceil (e.centreX + e.radiusX + reach)));
    for (int y = top; y <= bottom; ++y)
    {
        auto* line = reinterpret_cast<PixelType*> (image.getLinePointer (y));
        const float dy = static_cast<float> (y) + 0.5f - e.centreY;
        for (int x = first; x <= last; ++x)
        {
            const float dx = static_cast<float> (x) + 0.5f - e.centreX;
            // The pixel lies on the ellipse scaled by g, which is everywhere at least |g - 1| times
            // the smaller radius away from the curve: a cheap rejection before the exact distance.
            const float g = std::sqrt ((dx * dx) / (e.radiusX * e.radiusX) + (dy * dy) / (e.radiusY * e.radiusY));
            if (std::abs (g - 1.0f) * smaller > reach)
                continue;
            float nearX = 0.0f, nearY = 0.0f;
            nearestOnEllipse (dx, dy, e, nearX, nearY);
            const float ox = dx - nearX, oy = dy - nearY;
            const float d = std::hypot (ox, oy);
            if (d > reach)
                continue;
            float nx = 0.0f, ny = 1.0f;
            if (d > 1.0e-4f)
            {
                nx = ox / d;
                ny = oy / d;
            }
            else
            {
                // On the curve: its normal.
                const float gx = nearX / (e.radiusX * e.radiusX), gy = nearY / (e.radiusY * e.radiusY);
                const float gl = std::max (std::hypot (gx, gy), 1.0e-9f);
                nx = gx / gl;
                ny = gy / gl;
            }
            const float cover = shareBelow (half - d, nx, ny) - shareBelow (-half - d, nx, ny);
            if (cover >= faintest)
                blendPixel (line[x], cover, colour);
        }
    }
}

// Paints the area inside `outer` line by line.
void paintEllipseArea (juce::Image::BitmapData& image, float* row, const Ellipse& outer, juce::Colour colour)
{
    const int width = image.width;
    const int top = std::max (0, static_cast<int> (std::floor (outer.centreY - outer.radiusY)));
    const int bottom = std::min (image.height - 1, static_cast<int> (std::ceil (outer.centreY + outer.radiusY)));
    const int first = std::max (0, static_cast<int> (std::floor (outer.centreX - outer.radiusX)));
    const int last = std::min (width - 1, static_cast<int> (std::ceil (outer.centreX + outer.radiusX)));
    if (top > bottom || first > last || outer.radiusX <= 0.0f || outer.radiusY <= 0.0f || colour.getAlpha() == 0)
        return;

    for (int y = top; y <= bottom; ++y)
    {
        std::fill (row + first, row + last + 1, 0.0f);
        addEllipseLine (row, width, y, outer, 1.0f);
        if (image.pixelFormat == juce::Image::RGB)
            blendRow<juce::PixelRGB> (image, y, row, first, last, colour);
        else if (image.pixelFormat == juce::Image::ARGB)
            blendRow<juce::PixelARGB> (image, y, row, first, last, colour);
    }
}

Ellipse ellipseIn (juce::Rectangle<float> box)
{
    return { box.getCentreX(), box.getCentreY(), box.getWidth() * 0.5f, box.getHeight() * 0.5f };
}

} // namespace

void fillEllipse (juce::Image::BitmapData& image, float* coverageRow, juce::Rectangle<float> box, juce::Colour colour)
{
    paintEllipseArea (image, coverageRow, ellipseIn (box), colour);
}

void outlineEllipse (juce::Image::BitmapData& image, juce::Rectangle<float> box, float thickness, juce::Colour colour)
{
    const Ellipse e = ellipseIn (box);
    if (e.radiusX <= 0.0f || e.radiusY <= 0.0f || thickness <= 0.0f || colour.getAlpha() == 0)
        return;
    if (image.pixelFormat == juce::Image::RGB)
        strokeEllipse<juce::PixelRGB> (image, e, thickness, colour);
    else if (image.pixelFormat == juce::Image::ARGB)
        strokeEllipse<juce::PixelARGB> (image, e, thickness, colour);
}

} // namespace birds3d
