#include "scene/GroundShadow.h"

#include "scene/Landscape.h"

#include <algorithm>

namespace birds3d
{

void drawGroundShadow (juce::Graphics& g, float width, float height, int plan, float level)
{
    float const w = width;
    float const h = height;

    if (isUprightPlan (plan))
    {
        bool const rhea = plan == Rhea;
        float const c = std::min (w / 2.87f, h / (rhea ? 2.95f : 2.05f));
        float const y = (rhea ? 0.52f : 0.6f) * h + (rhea ? 1.12f : 0.64f) * c;
        g.setColour (juce::Colour (0x36534b42u));
        g.fillEllipse (0.49f * w - 0.51f * c, y - 0.045f * c, 1.02f * c, 0.085f * c);
        return;
    }

    Habitat const habitat = habitatOfPlan (plan);
    if (habitat == Habitat::Woodland)
        return;
    float const rest = 1.0f - level;
    float const c = std::min (0.25f * w, 0.52f * h);
    float const y = 0.786f * h;
    g.setColour (juce::Colour (0xff465950u).withAlpha (0.035f + 0.17f * rest));
    g.fillEllipse (0.49f * w - 0.53f * c, y - 0.026f * c, (0.88f + 0.15f * rest) * c, 0.063f * c);
    if (habitat == Habitat::Wetland)
    {
        g.setColour (juce::Colour (0xffe2dcb6u).withAlpha (0.47f * rest));
        g.drawEllipse (0.47f * w - 0.31f * c, y - 0.029f * c, 0.62f * c, 0.058f * c, 1.1f);
    }
}

} // namespace birds3d
