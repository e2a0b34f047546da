#include "scene/Landscape.h"

#include <array>
#include <cmath>

namespace birds3d
{

namespace
{

using Palette = std::array<juce::Colour, 7>;

// Sky top, horizon light, far, middle and near hills, ground, darkest ground detail.
Palette paletteOf (Habitat habitat)
{
    auto c = [] (std::uint32_t rgb) { return juce::Colour (0xff000000u | rgb); };
    switch (habitat)
    {
    case Habitat::Wetland:
        return { c (0xaccbd0), c (0xf6d6ab), c (0xa5aaa1), c (0x7f9b95), c (0x657f70), c (0x9bb9b4), c (0x4d7372) };
    case Habitat::Coast:
        return { c (0xabc6d0), c (0xecdfc4), c (0xa7b1b4), c (0x8c9c9b), c (0x74837b), c (0xb2b4a7), c (0x656f6f) };
    case Habitat::Grassland:
        return { c (0x9dbcb5), c (0xf5dcad), c (0xb7b49c), c (0x9ca389), c (0x808d69), c (0xc4b386), c (0x6f7756) };
    case Habitat::Woodland:
    default:
        return { c (0x85b5aa), c (0xeadcad), c (0x9aafa0), c (0x75978a), c (0x416f60), c (0x8ba381), c (0x3d6357) };
    }
}

float frac (float v)
{
    return std::fmod (v, 1.0f);
}

// One hill silhouette across the whole width, from a sum of sines.
void ridge (juce::Graphics& g, float width, float height, float base, float amplitude, float seed, juce::Colour colour)
{
    juce::Path path;
    path.startNewSubPath (-1.0f, height + 1.0f);
    for (int i = 0; i <= 100; ++i)
    {
        const float u = static_cast<float> (i) / 100.0f;
        const float n = 0.45f * std::sin (9.0f * u + seed) + 0.25f * std::sin (21.0f * u + 0.8f * seed)
                        + 0.1f * std::sin (37.0f * u + 1.7f * seed) + 0.05f * std::sin (87.0f * u + seed);
        path.lineTo (u * (width + 2.0f) - 1.0f, (base + amplitude * n) * height);
    }
    path.lineTo (width + 1.0f, height + 1.0f);
    path.closeSubPath();
    g.setColour (colour);
    g.fillPath (path);
}

void sky (juce::Graphics& g, float w, float h, const Palette& c)
{
    juce::ColourGradient gradient (c[0], 0.0f, 0.0f, c[1], 0.68f * w, 0.8f * h, false);
    gradient.addColour (0.68, c[1].interpolatedWith (c[0], 0.26f));
    g.setGradientFill (gradient);
    g.fillAll();

    const float sx = 0.76f * w;
    const float sy = 0.22f * h;
    const float r = std::min (0.08f * w, 0.13f * h);
    juce::Colour const glow (0xfff9e3ad);
    g.setGradientFill (
        juce::ColourGradient (glow.withAlpha (0.75f), sx, sy, glow.withAlpha (0.0f), sx + 2.9f * r, sy, true));
    g.fillEllipse (sx - 3.0f * r, sy - 3.0f * r, 6.0f * r, 6.0f * r);
    g.setColour (juce::Colour (0xfff7dfa8));
    g.fillEllipse (sx - r, sy - r, 2.0f * r, 2.0f * r);

    g.setColour (juce::Colour (0xfff3ead2).withAlpha (0.33f));
    for (int i = 0; i <= 5; ++i)
    {
        const float cx = frac (0.19f + 0.31f * static_cast<float> (i)) * w;
        const float cy = (0.12f + 0.047f * static_cast<float> (i % 3)) * h;
        juce::Path cloud;
        cloud.startNewSubPath (cx - 0.08f * w, cy);
        cloud.quadraticTo (cx, cy - 0.014f * h, cx + 0.13f * w, cy);
        cloud.quadraticTo (cx, cy + 0.006f * h, cx - 0.08f * w, cy);
        cloud.closeSubPath();
        g.fillPath (cloud);
    }
}

void bushes (juce::Graphics& g, float w, float h, Habitat habitat, const Palette& c)
{
    const float unit = (habitat == Habitat::Woodland ? 0.058f : 0.026f) * h;
    for (std::uint32_t n = 114; n <= 202; ++n)
    {
        const float r1 = sceneHash (n + 186);
        const float x = r1 * w;
        const float y = (0.713f + 0.004f * sceneHash (n)) * h;
        const float s = 0.52f + 0.48f * std::sin (21.0f * r1 + 2.1f);
        const float size = (0.55f + 0.55f * sceneHash (n - 113)) * s * unit;
        juce::Path bush;
        bush.startNewSubPath (x - 1.15f * size, y);
        bush.quadraticTo (x - 0.94f * size, y - 0.76f * size, x - 0.56f * size, y - 0.61f * size);
        bush.quadraticTo (x - 0.24f * size, y - 1.19f * size, x + 0.19f * size, y - 0.73f * size);
        bush.quadraticTo (x + 0.70f * size, y - 0.87f * size, x + 1.05f * size, y);
        bush.closeSubPath();
        g.setColour (c[4].interpolatedWith (c[3], 0.37f * sceneHash (n - 16)));
        g.fillPath (bush);
    }
}

void water (juce::Graphics& g, float w, float h, float top, Habitat habitat, const Palette& c)
{
    juce::Path pond;
    pond.startNewSubPath (0.0f, top + 0.035f * h);
    pond.quadraticTo (0.15f * w, top, 0.38f * w, top + 0.014f * h);
    pond.quadraticTo (0.21f * w, top + 0.036f * h, 0.0f, top + 0.056f * h);
    pond.closeSubPath();
    g.setColour (c[4].withAlpha (0.57f));
    g.fillPath (pond);

    for (std::uint32_t i = 0; i <= 41; ++i)
    {
        const float t = static_cast<float> (i) / 42.0f;
        g.setColour ((i % 3 == 0 ? c[6] : c[1]).withAlpha (0.5f - 0.2f * t));
        const float x = sceneHash (i + 715) * w;
        const float y = top + 0.29f * h * t;
        const float half = (0.006f + 0.032f * t) * w * (0.65f + 0.55f * sceneHash (i + 23)) / 2.0f;
        g.drawLine (x - half, y, x + half, y, 0.65f + 1.15f * t);
    }

    if (habitat != Habitat::Coast)
        return;
    ridge (g, w, h, 0.8f, 0.042f, 3.7f, c[5]);
    for (std::uint32_t i = 0; i <= 33; ++i)
    {
        g.setColour ((i % 2 == 0 ? c[1] : c[6]).withAlpha (0.36f));
        g.fillEllipse (sceneHash (i + 307) * w, (0.83f + 0.17f * sceneHash (i + 157)) * h,
                       (0.006f + 0.002f * static_cast<float> (i % 5)) * w, 0.005f * h);
    }
}

void meadow (juce::Graphics& g, float w, float h, const Palette& c)
{
    ridge (g, w, h, 0.82f, 0.072f, 5.3f, c[5]);
    g.setColour (c[6].withAlpha (0.21f));
    for (std::uint32_t i = 0; i <= 63; ++i)
    {
        const float baseY = (0.79f + 0.24f * sceneHash (i + 367)) * h;
        const float len = (0.009f + 0.015f * frac (0.21f * static_cast<float> (i))) * h;
        const float x = sceneHash (i + 46) * w;
        g.drawLine (x, baseY, x + 0.55f * len, baseY - len, 1.0f);
    }
}

// The woodland birds perch on a branch that reaches in from the left.
void perch (juce::Graphics& g, float w, float h)
{
    juce::Path branch;
    branch.startNewSubPath (-0.02f * w, 0.932f * h);
    branch.cubicTo (0.17f * w, 0.874f * h, 0.31f * w, 0.768f * h, 0.5f * w, 0.779f * h);
    branch.quadraticTo (0.585f * w, 0.773f * h, 0.654f * w, 0.739f * h);
    branch.quadraticTo (0.588f * w, 0.8f * h, 0.5f * w, 0.805f * h);
    branch.cubicTo (0.32f * w, 0.794f * h, 0.16f * w, 0.95f * h, -0.02f * w, h);
    branch.closeSubPath();
    g.setColour (juce::Colour (0xff5d6450));
    g.fillPath (branch);

    juce::Path highlight;
    highlight.startNewSubPath (-0.02f * w, 0.951f * h);
    highlight.cubicTo (0.18f * w, 0.904f * h, 0.32f * w, 0.775f * h, 0.495f * w, 0.785f * h);
    g.setColour (juce::Colour (0xffa29671));
    g.strokePath (highlight, juce::PathStrokeType (1.5f));

    g.setColour (juce::Colour (0xff667154));
    for (int k = 0; k <= 4; ++k)
    {
        const float fk = static_cast<float> (k);
        g.drawLine ((0.05f + 0.019f * fk) * w, (0.923f - 0.008f * fk) * h, (0.028f + 0.019f * fk) * w,
                    (0.821f - 0.008f * fk) * h, 1.5f);
        g.fillEllipse ((0.009f + 0.019f * fk) * w, (0.811f - 0.008f * fk) * h, 0.028f * w, 0.021f * h);
    }
}

void cornerBlades (juce::Graphics& g, float w, float h, const Palette& c)
{
    g.setColour (c[6].withAlpha (0.89f));
    for (int i = 0; i <= 20; ++i)
    {
        const float t = static_cast<float> (i % 11) / 11.0f;
        const float x = i < 11 ? 0.09f * t * w : (1.0f - 0.098f * t) * w;
        const float bladeHeight = (0.06f + 0.089f * (0.5f + 0.5f * std::sin (5.13f * static_cast<float> (i)))) * h;
        juce::Path blade;
        blade.startNewSubPath (x - 1.2f, h);
        blade.quadraticTo (x + 0.012f * w, h - 0.68f * bladeHeight, x + 0.37f * bladeHeight, h - bladeHeight);
        blade.quadraticTo (x + 0.015f * w, h - 0.33f * bladeHeight, x + 2.0f, h);
        g.fillPath (blade);
    }
}

} // namespace

Habitat habitatOfPlan (int plan)
{
    switch (plan)
    {
    case Sandpiper:
    case Flamingo:
    case Ibis:
    case Plover:
    case Anhinga:
    case Goose:
    case Crane:
    case Swan:
        return Habitat::Wetland;
    case Penguin:
    case Petrel:
        return Habitat::Coast;
    case Pipit:
    case Sparrow:
    case Turkey:
    case Rhea:
    case Nightjar:
    case Peafowl:
        return Habitat::Grassland;
    default:
        return Habitat::Woodland;
    }
}

Habitat habitatOf (const Profile* profile)
{
    if (profile == nullptr)
        return Habitat::Woodland;
    if (profile->setting >= static_cast<int> (Habitat::Woodland)
        && profile->setting <= static_cast<int> (Habitat::Grassland))
        return static_cast<Habitat> (profile->setting);
    return habitatOfPlan (profile->plan);
}

float sceneHash (std::uint32_t n)
{
    std::uint32_t x = n;
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return static_cast<float> (x >> 8) / 16777216.0f;
}

void drawLandscape (juce::Graphics& g, int width, int height, Habitat habitat)
{
    const Palette c = paletteOf (habitat);
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);

    sky (g, w, h, c);
    ridge (g, w, h, 0.53f, 0.17f, 3.8f, c[2]);
    ridge (g, w, h, 0.63f, 0.105f, 0.5f, c[3]);
    ridge (g, w, h, 0.69f, 0.073f, 3.0f, c[4]);
    if (habitat != Habitat::Coast)
        bushes (g, w, h, habitat, c);

    const float groundTop = 0.71f * h;
    g.setGradientFill (juce::ColourGradient (c[5].interpolatedWith (c[1], 0.2f), 0.0f, groundTop,
                                             c[5].interpolatedWith (c[6], 0.27f), 0.16f * w, h, false));
    g.fillRect (0.0f, groundTop, w, h - groundTop);

    if (habitat == Habitat::Wetland || habitat == Habitat::Coast)
        water (g, w, h, groundTop, habitat, c);
    else
        meadow (g, w, h, c);
    if (habitat == Habitat::Woodland)
        perch (g, w, h);
    if (habitat != Habitat::Coast)
        cornerBlades (g, w, h, c);
}

} // namespace birds3d
