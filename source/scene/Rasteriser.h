#pragma once

#include "scene/Mesh.h"
#include "scene/Profiles.h"
#include "scene/SceneCamera.h"

#include <cstdint>

namespace birds3d
{

// A 32-bit ARGB pixel buffer (0xAARRGGBB per pixel) with a depth value per pixel, larger = nearer.
struct RasterTarget
{
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;         // pixels from one line to the next
    float* depth = nullptr; // width x height values, line by line
};

// The pixels a rasterising may have written, inclusive; empty when first > last.
struct PixelBox
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool isEmpty() const noexcept { return left > right || top > bottom; }
};

// Projects the mesh, posed as a whole, through the camera and fills its triangles flat-shaded and
// depth-tested into the target, in mesh order (on equal depth the earlier triangle stays). Returns
// the box around every triangle it filled, so that later passes can skip the empty rest.
PixelBox rasterise (const Mesh& mesh, const Pose& pose, const Camera& camera, const RasterTarget& target);

} // namespace birds3d
