// A steady animation needs no new buffers.
#include "AllocationCounter.h"
#include "scene/BirdScene.h"

#include <gtest/gtest.h>

namespace
{

struct SteppedScene : BirdScene
{
    using BirdScene::advanceMotion;
};

constexpr float tick = 1.0f / 30.0f;

} // namespace

TEST (SceneAnimation, ASteadyAnimationAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI gui;
    for (char const* species : { "Pavo cristatus", "Phoenicopterus ruber", "Turdus migratorius" })
    {
        SteppedScene scene;
        scene.setSize (668, 277);
        scene.setSpecies (species, "");
        juce::Image view (juce::Image::RGB, 668, 277, true, juce::SoftwareImageType());
        juce::Graphics g (view);
        scene.advanceMotion (tick, 1.0f, 1);
        scene.paint (g);

        long const before = allocationCount();
        for (int i = 0; i < 60; ++i)
        {
            scene.advanceMotion (tick, 1.0f, static_cast<unsigned long> (i / 10)); // a note now and then
            scene.renderBird();
        }
        EXPECT_EQ (allocationCount() - before, 0) << species;

        // Whole repaints (whose toolkit drawing calls keep their own small temporaries) reuse the
        // landscape and the bird image.
        auto const* birdPixels = scene.getBirdImage().getPixelData();
        auto const* landscape = scene.getBackdrop().getPixelData();
        for (int i = 0; i < 10; ++i)
        {
            scene.advanceMotion (tick, 1.0f, 0);
            scene.paint (g);
        }
        EXPECT_EQ (scene.getBirdImage().getPixelData(), birdPixels) << species;
        EXPECT_EQ (scene.getBackdrop().getPixelData(), landscape) << species;
    }
}
