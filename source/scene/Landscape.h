#pragma once

#include "scene/Profiles.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace birds3d
{

// The four landscapes a bird can stand in, chosen by its body plan.
enum class Habitat
{
    Woodland = 0,
    Wetland = 1,
    Coast = 2,
    Grassland = 3,
};

// The profile's own setting where it has one; else by plan: Woodland for every plan not listed
// elsewhere, for no profile and for plans above 38.
Habitat habitatOf (const Profile* profile);
Habitat habitatOfPlan (int plan);

// A fixed integer hash onto [0, 1): the landscape is the same on every run.
float sceneHash (std::uint32_t n);

// Paints the whole landscape of the habitat into a width x height area.
void drawLandscape (juce::Graphics& g, int width, int height, Habitat habitat);

} // namespace birds3d
