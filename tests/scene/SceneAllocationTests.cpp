// A steady animation needs no new buffers.
#include "scene/BirdScene.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct SteppedScene : BirdScene
{
    using BirdScene::advanceMotion;
};

constexpr float tick = 1.0f / 30.0f;
constexpr int stageWidth = 668;
constexpr int stageHeight = 277;

// One of each ground: upright on open ground, grassland, wetland wader with its ripple ring, woodland perch.
constexpr const char* steadySpecies[] = { "Rhea americana", "Pavo cristatus", "Phoenicopterus ruber",
                                          "Turdus migratorius" };

// Activity that swells and fades through rest-like levels, with a new note now and then.
void step (SteppedScene& scene, int i)
{
    const float level = 0.5f + 0.5f * std::sin (0.37f * static_cast<float> (i));
    scene.advanceMotion (tick, level, static_cast<unsigned long> (i / 10));
}

// A scene at the editor's stage size that has painted once: the landscape is drawn and every
// buffer has its size.
struct WarmScene
{
    explicit WarmScene (const char* species)
    {
        scene.setSize (stageWidth, stageHeight);
        scene.setSpecies (species, "");
        scene.advanceMotion (tick, 1.0f, 1);
        scene.paint (g);
    }

    SteppedScene scene;
    juce::Image view { juce::Image::RGB, stageWidth, stageHeight, true, juce::SoftwareImageType() };
    juce::Graphics g { view };
};

class SceneAnimation : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

} // namespace

TEST_F (SceneAnimation, posingBuildingAndRasterisingAfterTheFirstPaintAllocateNothing)
{
    for (const char* species : steadySpecies)
    {
        WarmScene warm (species);
        SteppedScene& scene = warm.scene;

        const long before = allocationCount();
        for (int i = 0; i < 60; ++i)
        {
            step (scene, i);
            scene.renderBird();
        }
        EXPECT_EQ (allocationCount() - before, 0) << species;
    }
}

TEST_F (SceneAnimation, composingTheWholeViewAfterTheFirstPaintAllocatesNothing)
{
    for (const char* species : steadySpecies)
    {
        WarmScene warm (species);
        SteppedScene& scene = warm.scene;
        const auto* framePixels = scene.getFrame().getPixelData();

        const long before = allocationCount();
        for (int i = 0; i < 60; ++i)
        {
            step (scene, i);
            ASSERT_TRUE (scene.composeFrame()) << species;
        }
        EXPECT_EQ (allocationCount() - before, 0) << species;
        EXPECT_EQ (scene.getFrame().getPixelData(), framePixels) << species;
    }
}

// A whole repaint into a toolkit graphics context. The one thing it cannot avoid is the toolkit's
// own unscaled image blit, which builds a clip region (an object and its edge table) on every call
// whatever is drawn; that cost is measured here with a bare blit of the frame on the same context
// and excluded, and everything else in the repaint must add nothing to it.
TEST_F (SceneAnimation, aWholeRepaintAllocatesNothingBeyondTheToolkitsOwnBlit)
{
    for (const char* species : steadySpecies)
    {
        WarmScene warm (species);
        SteppedScene& scene = warm.scene;
        juce::Graphics& g = warm.g;

        g.drawImageAt (scene.getFrame(), 0, 0);
        const long blitStart = allocationCount();
        g.drawImageAt (scene.getFrame(), 0, 0);
        const long blitCost = allocationCount() - blitStart;

        constexpr int repaints = 60;
        const long before = allocationCount();
        for (int i = 0; i < repaints; ++i)
        {
            step (scene, i);
            scene.paint (g);
        }
        EXPECT_EQ (allocationCount() - before, repaints * blitCost) << species;
    }
}
