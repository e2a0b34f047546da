// Rules a birder's eye holds every species to, through whole wingbeats: the bird stays in the
// picture, nothing of its far side shows over its head, its bill is shut while it is silent, and a
// swimmer sits in the water.
#include "SceneTestSupport.h"

#include "scene/Rasteriser.h"
#include "scene/SceneCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using birds3d::Mesh;
using birds3d::Pose;
using birds3d::Vec;
using namespace sceneTests;

constexpr int wingbeatSteps = 16;

// A render target with a blank border as large as the picture on every side, so that whatever
// leaves the picture is still seen.
struct Canvas
{
    Canvas (int w, int h) : width (w), height (h) {}

    int width;
    int height;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t> ((std::size_t) (9 * width * height), 0u);
    std::vector<float> depth = std::vector<float> ((std::size_t) (9 * width * height), 0.0f);

    birds3d::PixelBox draw (const Mesh& mesh, const Pose& pose, birds3d::Camera camera, bool cleared = false)
    {
        if (cleared)
        {
            std::fill (pixels.begin(), pixels.end(), 0u);
            std::fill (depth.begin(), depth.end(), 0.0f);
        }
        camera.centreX += (float) width;
        camera.centreY += (float) height;
        camera.waterline += (float) height;
        birds3d::PixelBox box = birds3d::rasterise (mesh, pose, camera,
                                                    { pixels.data(), 3 * width, 3 * height, 3 * width, depth.data() });
        return { box.left - width, box.top - height, box.right - width, box.bottom - height };
    }

    std::uint32_t at (int x, int y) const
    {
        return pixels[(std::size_t) ((y + height) * 3 * width + x + width)] & 0xffffffu;
    }

    // Which of the three marking colours the pixel shows, whatever its shading; 0 for none.
    std::uint32_t marked (int x, int y) const
    {
        const std::uint32_t c = at (x, y);
        for (std::uint32_t channel : { 0xff0000u, 0x00ff00u, 0x0000ffu })
            if (c != 0 && (c & ~channel) == 0)
                return channel;
        return 0;
    }
};

// The motion of a bird at full activity, this far through a wingbeat. The clock starts where a
// soaring bird's beat is at its widest.
birds3d::VoiceMotion flyingAt (const birds3d::Profile& profile, int step, float level = 1.0f)
{
    birds3d::VoiceMotion motion;
    motion.level = level;
    motion.clock = 1.6362 + (double) step / (wingbeatSteps * profile.beatRate);
    return motion;
}

// Where the wings start in the mesh, found by building them alone.
std::size_t wingsStart (const Mesh& bird, const Mesh& wingsAlone)
{
    for (std::size_t i = 0; i < bird.triangles.size(); ++i)
    {
        const auto& t = bird.triangles[i];
        const auto& w = wingsAlone.triangles.front();
        if (t.a.x == w.a.x && t.a.y == w.a.y && t.a.z == w.a.z && t.c.x == w.c.x && t.c.z == w.c.z)
            return i;
    }
    return bird.triangles.size();
}

bool isUpright (const birds3d::Profile& profile)
{
    return profile.plan == birds3d::Rhea || profile.plan == birds3d::Penguin;
}

bool floats (const birds3d::Profile& profile)
{
    return profile.plan == birds3d::Goose || profile.plan == birds3d::Swan || profile.plan == birds3d::Anhinga;
}

} // namespace

TEST (WholeBird, everyPixelOfEveryBirdStaysInThePictureThroughAFullWingbeat)
{
    // The sheets' sizes, the editor's stage at its default size, and a wider stage at the size cap.
    const birds3d::RenderSize sizes[] = { { 360, 240 }, { 920, 650 }, { 668, 277 }, { 920, 351 } };
    Mesh mesh;
    for (const auto& size : sizes)
    {
        Canvas canvas (size.width, size.height);
        for (const auto& profile : birds3d::profiles)
            for (int step = 0; step < wingbeatSteps; ++step)
            {
                const auto motion = flyingAt (profile, step);
                const Pose pose = birds3d::poseFor (motion, profile);
                birds3d::build (mesh, profile, pose);
                const auto box = canvas.draw (mesh, pose, birds3d::cameraFor (profile, motion, size));
                EXPECT_TRUE (box.left >= 0 && box.top >= 0 && box.right <= size.width && box.bottom <= size.height)
                    << profile.english << " at " << size.width << " x " << size.height << ", step " << step << ": "
                    << box.left << ", " << box.top << " to " << box.right << ", " << box.bottom;
            }
    }
}

TEST (WholeBird, theFarWingNeverShowsOnOrJustAboveTheHead)
{
    constexpr std::uint32_t head = 0x0000ff, far = 0xff0000, rest = 0x00ff00;
    const birds3d::RenderSize size { 460, 325 };
    Canvas canvas (size.width, size.height);
    Mesh mesh;
    for (const auto& profile : birds3d::profiles)
    {
        if (isUpright (profile))
            continue;
        for (float level : { 0.3f, 0.5f, 1.0f })
            for (int step = 0; step < wingbeatSteps; ++step)
            {
                const auto motion = flyingAt (profile, step, level);
                const Pose pose = birds3d::poseFor (motion, profile);
                birds3d::build (mesh, profile, pose);
                Mesh wingsAlone;
                const std::size_t headFirst = 168 + 168 + 60 + (birds3d::has (profile, birds3d::NeckRuff) ? 168 : 0);
                std::size_t first = mesh.triangles.size();
                for (float w : { 0.26f, 0.31f, 0.21f })
                {
                    wingsAlone.triangles.clear();
                    birds3d::wings (wingsAlone, profile, pose, w);
                    first = std::min (first, wingsStart (mesh, wingsAlone));
                }
                ASSERT_LT (first, mesh.triangles.size()) << profile.english;
                for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
                {
                    const bool isHead = i >= headFirst && i < headFirst + 168;
                    const bool isFarWing = i >= first && i < first + wingsAlone.triangles.size() / 2;
                    mesh.triangles[i].colour = isHead ? head : isFarWing ? far : rest;
                }
                canvas.draw (mesh, pose, birds3d::cameraFor (profile, motion, size), true);

                // The head's outline, an ellipse through its box, and a margin round it: a far part
                // there reads as part of the head.
                int left = size.width, right = -1, top = size.height, bottom = -1;
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x)
                        if (canvas.marked (x, y) == head)
                        {
                            left = std::min (left, x);
                            right = std::max (right, x);
                            top = std::min (top, y);
                            bottom = std::max (bottom, y);
                        }
                const float cx = 0.5f * (float) (left + right), cy = 0.5f * (float) (top + bottom);
                const float margin = 0.125f * (float) (right - left);
                const float rx = 0.5f * (float) (right - left) + margin, ry = 0.5f * (float) (bottom - top) + margin;
                int showing = 0;
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x)
                    {
                        const float dx = ((float) x - cx) / rx, dy = ((float) y - cy) / ry;
                        showing += dx * dx + dy * dy <= 1.0f && canvas.marked (x, y) == far ? 1 : 0;
                    }
                EXPECT_EQ (showing, 0) << profile.english << " at activity " << level << ", step " << step;
            }
    }
}

TEST (WholeBird, theFarEyeAndBrowStayInsideTheHead)
{
    Mesh mesh;
    for (const auto& profile : birds3d::profiles)
    {
        birds3d::build (mesh, profile, Pose {});
        const std::size_t headFirst = 168 + 168 + 60 + (birds3d::has (profile, birds3d::NeckRuff) ? 168 : 0);
        const Vec centre = ellipsoidCentre (mesh, headFirst);
        const float r = mesh.triangles[headFirst + 167].b.y - centre.y; // the head's top pole
        for (const auto& t : mesh.triangles)
        {
            const bool face = t.colour == birds3d::darkSlate || t.colour == birds3d::browYellow;
            for (const Vec& p : { t.a, t.b, t.c })
            {
                if (! face || p.z >= 0.0f)
                    continue;
                const Vec d = p - centre;
                const float reach = std::sqrt (d.x * d.x / (1.05f * 1.05f) + d.y * d.y + d.z * d.z / (0.91f * 0.91f));
                EXPECT_LE (reach, r + 0.025f) << profile.english;
            }
        }
    }
}

TEST (WholeBird, theBillIsShutWhileTheVoiceIsSilentAndOpensWithIt)
{
    for (const auto& profile : birds3d::profiles)
    {
        const int plan = profile.plan;
        if (plan == birds3d::Flamingo || plan == birds3d::Macaw || plan == birds3d::Cockatoo
            || birds3d::has (profile, birds3d::FacialDisc))
            continue; // no gape: the flamingo's bill is one piece, the parrots' lower bills stay tucked
                      // in, and an owl's hook is part of its face
        const Vec anchor { 0.5f, 0.2f, 0.0f };
        auto lowerTipBelowUpperUnderside = [&] (const Pose& pose) {
            Mesh mesh;
            birds3d::bill (mesh, profile, anchor, pose);
            const Vec tip = loftRingCentre (mesh, 60, 2);
            // The upper bill's underside where the lower one ends, between its middle and its tip.
            const Vec middle = loftRingCentre (mesh, 0, 2);
            const Vec end = loftRingCentre (mesh, 40, 1);
            const float s = (tip.x - middle.x) / (end.x - middle.x);
            float middleHalf = 0.0f, endHalf = 0.0f;
            for (std::size_t k = 0; k < 10; ++k)
            {
                middleHalf = std::max (middleHalf, middle.y - loftRingPoint (mesh, 0, 2, k).y);
                endHalf = std::max (endHalf, end.y - loftRingPoint (mesh, 40, 1, k).y);
            }
            const float underside = middle.y + s * (end.y - middle.y) - (middleHalf + s * (endHalf - middleHalf));
            return underside - tip.y;
        };
        Pose silent;
        EXPECT_LE (lowerTipBelowUpperUnderside (silent), 1.0e-4f) << profile.english << " perched";
        Pose flying = activePose (1.0f, 0.8f, 2.0f);
        EXPECT_LE (lowerTipBelowUpperUnderside (flying), 1.0e-4f) << profile.english << " flying in silence";
        flying.voice = 1.0f;
        EXPECT_GT (lowerTipBelowUpperUnderside (flying), 0.015f) << profile.english << " calling";
    }
}

TEST (WholeBird, aSwimmerAtRestSitsInTheWaterWithNothingDrawnBelowTheWaterline)
{
    const birds3d::RenderSize size { 920, 650 };
    Canvas canvas (size.width, size.height);
    Mesh mesh;
    int swimmers = 0;
    for (const auto& profile : birds3d::profiles)
    {
        if (! floats (profile))
            continue;
        ++swimmers;
        const birds3d::VoiceMotion resting;
        const Pose pose = birds3d::poseFor (resting, profile);
        const auto camera = birds3d::cameraFor (profile, resting, size);
        ASSERT_LT (camera.waterline, (float) size.height) << profile.english;
        birds3d::build (mesh, profile, pose);
        EXPECT_LT (canvas.draw (mesh, pose, camera).bottom, (int) std::ceil (camera.waterline)) << profile.english;

        Mesh body;
        body.triangles.assign (mesh.triangles.begin(), mesh.triangles.begin() + 168);
        auto unclipped = camera;
        unclipped.waterline = 3.0f * (float) size.height;
        EXPECT_GE ((float) canvas.draw (body, pose, unclipped).bottom, camera.waterline) << profile.english;
    }
    EXPECT_EQ (swimmers, 3);
}

TEST (WholeBird, aBirdEitherPerchesOrFliesWithFullWingbeatsNeverHoversOnHalfSpreadWings)
{
    const auto& robin = profileNamed ("Turdus migratorius");
    for (float level : { 0.25f, 0.35f, 0.5f, 1.0f })
    {
        float strongest = 0.0f;
        for (int step = 0; step < wingbeatSteps; ++step)
        {
            const Pose pose = birds3d::poseFor (flyingAt (robin, step, level), robin);
            EXPECT_FLOAT_EQ (pose.activity, 1.0f) << level;
            EXPECT_FLOAT_EQ (pose.voice, level);
            strongest = std::max (strongest, std::abs (pose.flap));
        }
        EXPECT_GT (strongest, 0.95f) << level;
    }
    const Pose quiet = birds3d::poseFor (flyingAt (robin, 3, 0.05f), robin);
    EXPECT_EQ (quiet.activity, 0.0f);
    EXPECT_EQ (quiet.flap, 0.0f);
    EXPECT_FLOAT_EQ (quiet.voice, 0.05f); // perched, singing softly
}
