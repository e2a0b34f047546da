#pragma once

#include "scene/Profiles.h"
#include "scene/VoiceMotion.h"

namespace birds3d
{

// Where and how large the bird appears in the render image, and from which angle.
struct Camera
{
    float yaw = 0.0f;
    float elevation = 0.0f;
    float scale = 0.0f; // pixels per model unit
    float centreX = 0.0f;
    float centreY = 0.0f;
    // Pixel rows from here down are under water: a swimmer is not drawn there.
    float waterline = 1.0e9f;
};

struct RenderSize
{
    int width = 0;
    int height = 0;
};

// The bird is rendered at no more than 920 x 650 pixels and no more than 1.4 times the view.
RenderSize renderSizeFor (int viewWidth, int viewHeight);

// The pose of this moment of the motion: all zero for a silent bird.
Pose poseFor (const VoiceMotion& motion, const Profile& profile);

// Camera angles, scale and screen centre for this species at this activity.
Camera cameraFor (const Profile& profile, const VoiceMotion& motion, RenderSize size);

} // namespace birds3d
