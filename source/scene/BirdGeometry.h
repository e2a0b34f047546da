#pragma once

#include "scene/Mesh.h"
#include "scene/Profiles.h"

namespace birds3d
{

// Empties the mesh (keeping its capacity) and appends the whole bird for this species and pose.
void build (Mesh& mesh, Profile const& profile, Pose const& pose);

// The generators build() calls, in its order.
void bill (Mesh& mesh, Profile const& profile, Vec anchor, Pose const& pose);
void wings (Mesh& mesh, Profile const& profile, Pose const& pose, float halfWidth);
void tail (Mesh& mesh, Profile const& profile, float rootHeight, float lift);
void makeLegs (Mesh& mesh, Profile const& profile, Pose const& pose, float halfWidth);

} // namespace birds3d
