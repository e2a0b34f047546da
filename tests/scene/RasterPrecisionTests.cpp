// The rasteriser's single-precision weights held against the same rules worked in double precision:
// small triangles far from the image origin, layered a hair apart as the eyes are, and every species
// at the largest render size must show the same layers in both.
#include "ReferenceRaster.h"

#include "scene/BirdGeometry.h"
#include "scene/Rasteriser.h"

#include <gtest/gtest.h>

namespace
{

constexpr int largestWidth = 920;
constexpr int largestHeight = 650;

// Both rasterisers' images of one frame at the largest render size, reused from frame to frame.
struct Frames
{
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t> (largestWidth * largestHeight);
    std::vector<float> depth = std::vector<float> (largestWidth * largestHeight);
    reference::Raster expected { largestWidth, largestHeight };

    // Renders the frame both ways; returns the pixels that differ.
    int render (const birds3d::Mesh& mesh, const birds3d::Pose& pose, const birds3d::Camera& camera)
    {
        std::fill (pixels.begin(), pixels.end(), 0u);
        std::fill (depth.begin(), depth.end(), 0.0f);
        birds3d::rasterise (mesh, pose, camera,
                            { pixels.data(), largestWidth, largestHeight, largestWidth, depth.data() });
        std::fill (expected.pixels.begin(), expected.pixels.end(), 0u);
        std::fill (expected.depth.begin(), expected.depth.end(), 0.0);
        reference::rasterise (mesh, pose, camera, expected);
        return reference::differingPixels (pixels, expected.pixels);
    }
};

// A small triangle around (x, y), flat at depth z, facing the viewer.
void layer (birds3d::Mesh& mesh, float x, float y, float z, float size, unsigned colour)
{
    mesh.tri ({ x - size, y - 0.8f * size, z }, { x + size, y - 0.6f * size, z }, { x + 0.1f * size, y + size, z },
              colour);
}

int pixelsOf (const std::vector<std::uint32_t>& pixels, std::uint32_t colour)
{
    return static_cast<int> (std::count (pixels.begin(), pixels.end(), colour));
}

} // namespace

TEST (SceneRasteriserPrecision, smallTrianglesStackedCloseTogetherFarFromTheOriginShowTheSameLayerAsInDoublePrecision)
{
    // Seen squarely from the front at the scale of a large bird, centred near the far corner of the
    // largest render, where screen coordinates are largest.
    birds3d::Camera const farCorner { 0.0f, 0.0f, 220.0f, 770.0f, 540.0f };
    birds3d::Mesh mesh;
    // A grid of eyes, each a disc, a pupil 0.002 units in front of it and a glint 0.002 further on,
    // their corners at many different fractions of a pixel.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j)
        {
            const float x = -0.62f + 0.11f * static_cast<float> (i) + 0.0131f * static_cast<float> (j);
            const float y = -0.45f + 0.12f * static_cast<float> (j) + 0.0077f * static_cast<float> (i);
            layer (mesh, x, y, 0.0f, 0.03f, birds3d::cream);
            layer (mesh, x, y, 0.002f, 0.018f, birds3d::nearBlack);
            layer (mesh, x, y, 0.004f, 0.007f, 0xffffff);
        }

    Frames frames;
    const int differing = frames.render (mesh, {}, farCorner);

    constexpr std::uint32_t glint = 0xffe2e2e2; // white lit squarely from the front: 255 x 0.888
    ASSERT_GT (pixelsOf (frames.expected.pixels, glint), 96 * 2) << "the glints cover pixels in double precision";
    EXPECT_EQ (differing, 0);
    EXPECT_EQ (pixelsOf (frames.pixels, glint), pixelsOf (frames.expected.pixels, glint));
}

// Every species at the largest render size, at rest, half active and fully active.
class WholeBirdPrecision : public testing::TestWithParam<float>
{};

TEST_P (WholeBirdPrecision, everySpeciesAtTheLargestSizeDiffersFromDoublePrecisionOnlyOnAFewEdgePixels)
{
    birds3d::VoiceMotion motion;
    motion.level = GetParam();
    motion.clock = 1.9; // seconds into the animation: wings and head away from their rest pose
    birds3d::Mesh mesh;
    Frames frames;
    int total = 0;
    for (const birds3d::Profile& profile : birds3d::profiles)
    {
        const birds3d::Pose pose = birds3d::poseFor (motion, profile);
        const birds3d::Camera camera = birds3d::cameraFor (profile, motion, { largestWidth, largestHeight });
        birds3d::build (mesh, profile, pose);
        const int differing = frames.render (mesh, pose, camera);
        // A few pixels where an edge or two nearly coplanar faces pass a pixel centre within rounding.
        EXPECT_LE (differing, 12) << profile.english;
        total += differing;
    }
    EXPECT_LE (total, 3 * static_cast<int> (birds3d::profiles.size()));
}

INSTANTIATE_TEST_SUITE_P (ActivityLevels, WholeBirdPrecision, testing::Values (0.0f, 0.5f, 1.0f));
