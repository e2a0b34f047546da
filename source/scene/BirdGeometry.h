#pragma once

#include "scene/Mesh.h"
#include "scene/Profiles.h"

namespace birds3d
{

// Empties the mesh (keeping its capacity) and appends the whole bird for this species and pose.
void build (Mesh& mesh, const Profile& profile, const Pose& pose);

// The depth (|z|) of the head's surface at (x, y), for a head of this centre and radius (an
// ellipsoid of semi-axes 1.05 r, r, 0.91 r), so that parts laid on it neither float nor sink.
float headSurfaceDepth (Vec centre, float radius, float x, float y);

// How far forward the back of the head is (model x), for parts that must keep clear of it.
float headBack (const Profile& profile, const Pose& pose);

// The generators build() calls, in its order.
void bill (Mesh& mesh, const Profile& profile, Vec anchor, const Pose& pose);
void wings (Mesh& mesh, const Profile& profile, const Pose& pose, float halfWidth);
void tail (Mesh& mesh, const Profile& profile, float rootHeight, float lift);
void makeLegs (Mesh& mesh, const Profile& profile, const Pose& pose, float halfWidth);
// The species' own markings, laid over the finished bird.
void markings (Mesh& mesh, const Profile& profile, Vec headCentre, float headRadius, Vec belly, Vec bellyRadii);

} // namespace birds3d
