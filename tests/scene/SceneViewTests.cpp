#include "SceneTestSupport.h"

#include "scene/BirdScene.h"
#include "scene/GroundShadow.h"
#include "scene/Landscape.h"
#include "scene/Rasteriser.h"
#include "scene/SceneCamera.h"

#include <cmath>
#include <vector>

using birds3d::Habitat;
using birds3d::VoiceMotion;

namespace
{

constexpr float step = 1.0f / 30.0f;

// Exposes the motion step with a chosen dt, so the view can be driven without a clock.
struct SteppedScene : BirdScene
{
    using BirdScene::advanceMotion;
};

juce::Image paintedView (BirdScene& scene, juce::Colour background = juce::Colours::magenta)
{
    juce::Image image (juce::Image::ARGB, std::max (1, scene.getWidth()), std::max (1, scene.getHeight()), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    scene.paint (g);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

class SceneView : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

} // namespace

TEST (VoiceMotionStep, theFirstCallOnlyRecordsTheNoteCount)
{
    VoiceMotion motion;
    EXPECT_FALSE (motion.advance (step, 0.0f, 41));
    EXPECT_TRUE (motion.seen);
    EXPECT_EQ (motion.lastCount, 41u);
    EXPECT_EQ (motion.burst, 0.0f);
    EXPECT_EQ (motion.level, 0.0f);
}

TEST (VoiceMotionStep, aNewNoteBurstsAndHoldsFullActivityThenSettlesToRest)
{
    VoiceMotion motion;
    motion.advance (step, 0.0f, 3);
    EXPECT_TRUE (motion.advance (0.02f, 0.0f, 4));
    EXPECT_NEAR (motion.burst, std::exp (-0.02f / 0.12f), 1e-6f);
    EXPECT_NEAR (motion.hold, 0.065f, 1e-6f);
    EXPECT_NEAR (motion.level, 1.0f - std::exp (-0.02f / 0.035f), 1e-6f);

    // Still held: the target stays 1 until 85 ms have passed.
    const float held = motion.level;
    motion.advance (0.02f, 0.0f, 4);
    EXPECT_GT (motion.level, held);

    int steps = 0;
    bool repainting = true;
    while (repainting && steps < 200)
    {
        repainting = motion.advance (step, 0.0f, 4);
        ++steps;
    }
    EXPECT_FALSE (repainting);
    EXPECT_LT (steps, 30);
    EXPECT_EQ (motion.level, 0.0f);
    EXPECT_EQ (motion.burst, 0.0f);
    EXPECT_EQ (motion.clock, 0.0);
    EXPECT_FALSE (motion.advance (step, 0.0f, 4));
}

TEST (VoiceMotionStep, stepsAreClampedToATenthOfASecondAndNeverNegative)
{
    VoiceMotion longGap;
    longGap.advance (5.0f, 1.0f, 0);
    const float level = 1.0f - std::exp (-0.1f / 0.035f);
    EXPECT_NEAR (longGap.level, level, 1e-6f);
    EXPECT_NEAR (longGap.clock, 0.1 * (0.75 + 0.25 * level), 1e-7);

    VoiceMotion backwards;
    backwards.advance (-1.0f, 1.0f, 0);
    EXPECT_EQ (backwards.level, 0.0f);
    EXPECT_EQ (backwards.clock, 0.0);
}

TEST (VoiceMotionStep, theLevelRisesFasterThanItFalls)
{
    VoiceMotion motion;
    motion.advance (0.035f, 1.0f, 0);
    EXPECT_NEAR (motion.level, 1.0f - std::exp (-1.0f), 1e-6f);
    motion.level = 1.0f;
    motion.advance (0.058f, 0.5f, 0);
    EXPECT_NEAR (motion.level, 1.0f - (1.0f - std::exp (-1.0f)) * 0.5f, 1e-6f);
}

TEST (VoiceMotionStep, aSilentBirdAtRestNeverAsksForARepaint)
{
    VoiceMotion motion;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE (motion.advance (step, 0.0f, 0));
    EXPECT_EQ (motion.clock, 0.0);
}

TEST (SceneHabitat, everyPlanLivesInItsHabitat)
{
    for (int plan = -1; plan <= 40; ++plan)
    {
        Habitat expected = Habitat::Woodland;
        for (int p : { 19, 23, 25, 26, 28, 29, 31, 38 })
            expected = p == plan ? Habitat::Wetland : expected;
        for (int p : { 22, 33 })
            expected = p == plan ? Habitat::Coast : expected;
        for (int p : { 0, 3, 20, 21, 30, 36 })
            expected = p == plan ? Habitat::Grassland : expected;
        EXPECT_EQ (birds3d::habitatOfPlan (plan), expected) << plan;
    }
    EXPECT_EQ (birds3d::habitatOf (nullptr), Habitat::Woodland);
}

TEST (SceneHabitat, theSceneHashIsFixed)
{
    // Known answers: the landscape is drawn from these, so it must come out the same on every run,
    // including for the numbers that wrap below zero (n - 113 for small n).
    struct Case
    {
        std::uint32_t n;
        float value;
    };
    for (const Case c : { Case { 0, 0.0f }, Case { 1, 0.40834903717041016f }, Case { 2, 0.8166981339454651f },
                          Case { 300, 0.23514693975448608f }, Case { 715, 0.018258988857269287f },
                          Case { 0xffffff8fu, 0.32276248931884766f }, Case { 0xffffffffu, 0.4039384126663208f } })
        EXPECT_EQ (birds3d::sceneHash (c.n), c.value) << c.n;
}

TEST (SceneRenderSize, theBirdIsRenderedAtMost920By650AndAtMost1Point4TimesTheView)
{
    struct Case
    {
        int w, h, rw, rh;
    };
    for (const Case& c : { Case { 1840, 1300, 920, 650 }, Case { 300, 200, 420, 280 }, Case { 668, 277, 920, 381 },
                           Case { 1, 1, 2, 2 } })
    {
        const auto size = birds3d::renderSizeFor (c.w, c.h);
        EXPECT_EQ (size.width, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ (size.height, c.rh) << c.w << "x" << c.h;
    }
}

namespace
{

struct Raster
{
    explicit Raster (int w, int h)
        : width (w), height (h), pixels (static_cast<std::size_t> (w * h)), depth (pixels.size())
    {}

    birds3d::RasterTarget target() { return { pixels.data(), width, height, width, depth.data() }; }
    std::uint32_t at (int x, int y) const { return pixels[static_cast<std::size_t> (y * width + x)]; }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::vector<float> depth;
};

// Facing the camera squarely: no yaw, no elevation, 10 pixels per unit, origin at (50, 50).
birds3d::Camera const straightOn { 0.0f, 0.0f, 10.0f / 7.5f * 7.5f, 50.0f, 50.0f };

void square (birds3d::Mesh& mesh, float z, unsigned colour)
{
    mesh.tri ({ -2, -2, z }, { 2, -2, z }, { 2, 2, z }, colour);
    mesh.tri ({ -2, -2, z }, { 2, 2, z }, { -2, 2, z }, colour);
}

std::uint32_t litFacingViewer (unsigned colour)
{
    const float shade = 0.71f + 0.35f * 0.5076014f; // normal straight at the viewer
    auto ch = [&] (unsigned v) {
        return static_cast<std::uint32_t> (std::min (255.0f, static_cast<float> (v & 0xff) * shade));
    };
    return 0xff000000u | (ch (colour >> 16) << 16) | (ch (colour >> 8) << 8) | ch (colour);
}

} // namespace

TEST (SceneRasteriser, atEqualDepthTheEarlierTriangleStaysAndANearerOneWins)
{
    birds3d::Mesh mesh;
    square (mesh, 0.0f, 0xff0000);
    square (mesh, 0.0f, 0x00ff00);
    Raster raster (100, 100);
    birds3d::rasterise (mesh, {}, straightOn, raster.target());
    EXPECT_EQ (raster.at (50, 50), litFacingViewer (0xff0000));
    EXPECT_EQ (raster.at (5, 5), 0u);

    square (mesh, 0.5f, 0x0000ff);
    Raster nearer (100, 100);
    birds3d::rasterise (mesh, {}, straightOn, nearer.target());
    EXPECT_EQ (nearer.at (50, 50), litFacingViewer (0x0000ff));
}

TEST (SceneRasteriser, depthIsInterpolatedAcrossEachTriangleSoCrossingTrianglesEachShowWhereTheyAreNearer)
{
    // Two triangles over the same square of the screen, one tilted towards the viewer on the left,
    // the other on the right: they cross along x = 0, and each must win on its own near side,
    // whichever is drawn first.
    const unsigned red = 0xff0000, green = 0x00ff00;
    for (const bool redFirst : { true, false })
    {
        birds3d::Mesh mesh;
        auto tilted = [&] (float slope, unsigned colour) {
            mesh.tri ({ -2, -2, 2 * slope }, { 2, -2, -2 * slope }, { 0, 2, 0 }, colour);
        };
        tilted (redFirst ? 0.25f : -0.25f, redFirst ? red : green);
        tilted (redFirst ? -0.25f : 0.25f, redFirst ? green : red);
        Raster raster (100, 100);
        birds3d::rasterise (mesh, {}, straightOn, raster.target());
        for (const int x : { 35, 40, 45 })
        {
            EXPECT_GT (raster.at (x, 60) & 0xff0000u, 0u) << "left of the crossing: red, at " << x << " " << redFirst;
            EXPECT_EQ (raster.at (x, 60) & 0x00ff00u, 0u) << x << " " << redFirst;
        }
        for (const int x : { 55, 60, 65 })
        {
            EXPECT_GT (raster.at (x, 60) & 0x00ff00u, 0u)
                << "right of the crossing: green, at " << x << " " << redFirst;
            EXPECT_EQ (raster.at (x, 60) & 0xff0000u, 0u) << x << " " << redFirst;
        }
    }
}

TEST (SceneRasteriser, bothWindingsAreDrawnAlikeAndOnlyPixelCentresInsideCount)
{
    birds3d::Mesh mesh;
    mesh.tri ({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, 0x808080); // 10 x 10 pixels right and up of the centre
    birds3d::Mesh mirrored;
    mirrored.tri ({ 0, 0, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, 0x808080);
    Raster a (100, 100), b (100, 100);
    birds3d::rasterise (mesh, {}, straightOn, a.target());
    birds3d::rasterise (mirrored, {}, straightOn, b.target());
    EXPECT_EQ (a.pixels, b.pixels);
    EXPECT_EQ (a.at (51, 48), litFacingViewer (0x808080));
    EXPECT_EQ (a.at (49, 48), 0u); // left of the triangle
    EXPECT_EQ (a.at (51, 50), 0u); // below it (screen y grows downwards)
}

TEST (SceneRasteriser, degenerateTrianglesAreSkipped)
{
    birds3d::Mesh mesh;
    mesh.tri ({ 0, 0, 0 }, { 1, 1, 0 }, { 2, 2, 0 }, 0xffffff);         // collinear
    mesh.tri ({ 0, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, 0xffffff);         // two equal corners
    mesh.tri ({ 0, 0, 0 }, { 0.01f, 0, 0 }, { 0, 0.01f, 0 }, 0xffffff); // 0.01 px^2 doubled: below the limit
    Raster raster (100, 100);
    birds3d::rasterise (mesh, {}, straightOn, raster.target());
    for (std::size_t i = 0; i < raster.pixels.size(); ++i)
    {
        EXPECT_EQ (raster.pixels[i], 0u);
        EXPECT_EQ (raster.depth[i], 0.0f);
    }
}

TEST (SceneRasteriser, trianglesOutsideTheImageAreClipped)
{
    birds3d::Mesh mesh;
    mesh.tri ({ -100, -100, 0 }, { 100, -100, 0 }, { 0, 100, 0 }, 0x406080);
    Raster raster (100, 100);
    birds3d::rasterise (mesh, {}, straightOn, raster.target());
    EXPECT_EQ (raster.at (0, 0), litFacingViewer (0x406080));
    EXPECT_EQ (raster.at (99, 99), litFacingViewer (0x406080));
}

TEST_F (SceneView, lookupIsByTrimmedScientificNameAndEnglishOnlyWhenItIsEmpty)
{
    BirdScene scene;
    scene.setSpecies ("  Turdus migratorius \n", "");
    ASSERT_NE (scene.getProfile(), nullptr);
    EXPECT_STREQ (scene.getProfile()->english, "American Robin");
    scene.setSpecies ("", " Mute Swan ");
    ASSERT_NE (scene.getProfile(), nullptr);
    EXPECT_STREQ (scene.getProfile()->scientific, "Cygnus olor");
    scene.setSpecies ("Turdus unknownus", "American Robin");
    EXPECT_EQ (scene.getProfile(), nullptr);
}

TEST_F (SceneView, theLandscapeIsKeptWithinAHabitatAndRedrawnForAnother)
{
    BirdScene scene;
    scene.setSize (300, 200);
    scene.setSpecies ("Turdus migratorius", "");
    paintedView (scene);
    juce::Image const first = scene.getBackdrop();
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getFormat(), juce::Image::RGB);

    scene.setSpecies ("Sitta pygmaea", ""); // also woodland
    paintedView (scene);
    EXPECT_EQ (scene.getBackdrop().getPixelData(), first.getPixelData());

    scene.setSpecies ("Phoenicopterus ruber", ""); // wetland
    EXPECT_FALSE (scene.getBackdrop().isValid());
    paintedView (scene);
    EXPECT_TRUE (scene.getBackdrop().isValid());
    EXPECT_NE (scene.getBackdrop().getPixelData(), first.getPixelData());

    scene.setSize (320, 200);
    paintedView (scene);
    EXPECT_EQ (scene.getBackdrop().getWidth(), 320);
}

TEST_F (SceneView, theBirdIsRenderedAtTheCappedSizeAndStandsInTheView)
{
    BirdScene scene;
    scene.setSize (300, 200);
    scene.setSpecies ("Turdus migratorius", "");
    juce::Image const view = paintedView (scene);
    const juce::Image& bird = scene.getBirdImage();
    ASSERT_EQ (bird.getWidth(), 420);
    ASSERT_EQ (bird.getHeight(), 280);

    // Opaque bird pixels, around the centre, nowhere near the edges of the image.
    int opaque = 0;
    int minX = bird.getWidth(), maxX = 0;
    for (int y = 0; y < bird.getHeight(); ++y)
        for (int x = 0; x < bird.getWidth(); ++x)
            if (bird.getPixelAt (x, y).getAlpha() == 255)
                ++opaque, minX = std::min (minX, x), maxX = std::max (maxX, x);
    EXPECT_GT (opaque, 5000);
    EXPECT_GT (minX, 20);
    EXPECT_LT (maxX, 400);
    EXPECT_NE (view.getPixelAt (150, 120), juce::Colours::magenta);
}

TEST_F (SceneView, anUnknownSpeciesShowsTheLandscapeOnly)
{
    BirdScene unknown;
    unknown.setSize (200, 140);
    unknown.setSpecies ("Avis imaginaria", "American Robin");
    BirdScene empty;
    empty.setSize (200, 140);
    EXPECT_TRUE (samePixels (paintedView (unknown), paintedView (empty)));
    EXPECT_FALSE (unknown.getBirdImage().isValid());

    BirdScene robin;
    robin.setSize (200, 140);
    robin.setSpecies ("Turdus migratorius", "");
    EXPECT_FALSE (samePixels (paintedView (robin), paintedView (empty)));
}

TEST_F (SceneView, aViewUnderTwoPixelsDrawsNothing)
{
    for (auto [w, h] : { std::pair { 1, 80 }, std::pair { 80, 1 }, std::pair { 0, 0 } })
    {
        BirdScene scene;
        scene.setSize (w, h);
        scene.setSpecies ("Turdus migratorius", "");
        juce::Image const view = paintedView (scene);
        for (int y = 0; y < view.getHeight(); ++y)
            for (int x = 0; x < view.getWidth(); ++x)
                EXPECT_EQ (view.getPixelAt (x, y), juce::Colours::magenta);
        EXPECT_FALSE (scene.getBackdrop().isValid());
    }
}

TEST_F (SceneView, theFirstActivityStepIsOneTwentyFourthOfASecond)
{
    BirdScene scene;
    scene.setActivity (1.0f, 0);
    const float level = 1.0f - std::exp (-(1.0f / 24.0f) / 0.035f);
    EXPECT_NEAR (scene.getMotion().level, level, 1e-6f);
    EXPECT_NEAR (scene.getMotion().clock, (1.0 / 24.0) * (0.75 + 0.25 * level), 1e-7);
}

TEST_F (SceneView, aBirdAtRestIsComposedOnceAndAgainOnlyWhenItMovesOrChanges)
{
    SteppedScene scene;
    scene.setSize (300, 200);
    scene.setSpecies ("Turdus migratorius", "");
    const auto first = paintedView (scene);
    paintedView (scene);
    paintedView (scene);
    EXPECT_EQ (scene.getFramesComposed(), 1u);

    scene.advanceMotion (step, 1.0f, 1); // a note starts: the bird moves
    const auto moved = paintedView (scene);
    EXPECT_EQ (scene.getFramesComposed(), 2u);
    EXPECT_FALSE (samePixels (first, moved));

    scene.setSpecies ("Rhea americana", "");
    paintedView (scene);
    EXPECT_EQ (scene.getFramesComposed(), 3u);
    scene.setSize (320, 200);
    paintedView (scene);
    EXPECT_EQ (scene.getFramesComposed(), 4u);
}

TEST_F (SceneView, aSingingBirdRisesFromItsRestHeight)
{
    SteppedScene scene;
    scene.setSize (300, 200);
    scene.setSpecies ("Turdus migratorius", "");
    const auto& profile = *scene.getProfile();
    const auto size = birds3d::renderSizeFor (300, 200);
    birds3d::Camera const resting = birds3d::cameraFor (profile, scene.getMotion(), size);
    EXPECT_NEAR (resting.centreY, 0.78f * 280.0f - 0.96f * 0.39f * resting.scale, 1e-3f);
    for (int i = 0; i < 30; ++i)
        scene.advanceMotion (step, 1.0f, 0);
    birds3d::Camera const flying = birds3d::cameraFor (profile, scene.getMotion(), size);
    EXPECT_NEAR (flying.centreY, 0.54f * 280.0f, 1.0f);
}

namespace
{

struct ShadowMarks
{
    int darker = 0;
    int brighter = 0;
    int darkest = 255;
};

ShadowMarks shadowOf (int plan, float level)
{
    juce::Image image (juce::Image::RGB, 400, 300, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (0xff808080));
    {
        std::vector<float> coverageRow (401);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        birds3d::drawGroundShadow (pixels, coverageRow.data(), plan, level);
    }
    ShadowMarks marks;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
        {
            const int grey = image.getPixelAt (x, y).getGreen();
            marks.darker += grey < 0x80 ? 1 : 0;
            marks.brighter += grey > 0x80 ? 1 : 0;
            marks.darkest = std::min (marks.darkest, grey);
        }
    return marks;
}

} // namespace

TEST_F (SceneView, groundBirdsCastAShadowThatFadesAndWadersARippleRing)
{
    const ShadowMarks woodland = shadowOf (birds3d::Thrush, 0.0f);
    EXPECT_EQ (woodland.darker + woodland.brighter, 0);

    const ShadowMarks grassland = shadowOf (birds3d::Pipit, 0.0f);
    EXPECT_GT (grassland.darker, 100);
    EXPECT_EQ (grassland.brighter, 0);

    const ShadowMarks quietWader = shadowOf (birds3d::Flamingo, 0.0f);
    const ShadowMarks flyingWader = shadowOf (birds3d::Flamingo, 1.0f);
    EXPECT_GT (quietWader.darker, 100);
    EXPECT_GT (quietWader.brighter, 50); // the ripple ring
    EXPECT_EQ (flyingWader.brighter, 0);
    EXPECT_GT (flyingWader.darkest, quietWader.darkest);

    EXPECT_GT (shadowOf (birds3d::Rhea, 1.0f).darker, 100);
    EXPECT_EQ (shadowOf (45, 0.0f).darker, 0); // an unknown plan is a woodland percher
}
