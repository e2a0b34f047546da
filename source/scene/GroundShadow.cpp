#include "scene/GroundShadow.h"

#include "scene/EllipseFill.h"
#include "scene/Landscape.h"

#include <algorithm>

namespace birds3d
{

namespace
{

constexpr float rippleThickness = 1.1f;

}

void drawGroundShadow (juce::Image::BitmapData& view, float* coverageRow, int plan, float level)
{
    drawGroundShadow (view, coverageRow, plan, level, habitatOfPlan (plan));
}

void drawGroundShadow (juce::Image::BitmapData& view, float* coverageRow, int plan, float level, Habitat habitat)
{
    const float w = static_cast<float> (view.width);
    const float h = static_cast<float> (view.height);

    if (isUprightPlan (plan))
    {
        const bool rhea = plan == Rhea;
        const float c = std::min (w / 2.87f, h / (rhea ? 2.95f : 2.05f));
        const float y = (rhea ? 0.52f : 0.6f) * h + (rhea ? 1.12f : 0.64f) * c;
        fillEllipse (view, coverageRow, { 0.49f * w - 0.51f * c, y - 0.045f * c, 1.02f * c, 0.085f * c },
                     juce::Colour (0x36534b42u));
        return;
    }

    if (habitat == Habitat::Woodland)
        return;
    const float rest = 1.0f - level;
    const float c = std::min (0.25f * w, 0.52f * h);
    const float y = 0.786f * h;
    fillEllipse (view, coverageRow, { 0.49f * w - 0.53f * c, y - 0.026f * c, (0.88f + 0.15f * rest) * c, 0.063f * c },
                 juce::Colour (0xff465950u).withAlpha (0.035f + 0.17f * rest));
    if (habitat == Habitat::Wetland)
        outlineEllipse (view, { 0.47f * w - 0.31f * c, y - 0.029f * c, 0.62f * c, 0.058f * c }, rippleThickness,
                        juce::Colour (0xffe2dcb6u).withAlpha (0.47f * rest));
}

} // namespace birds3d
