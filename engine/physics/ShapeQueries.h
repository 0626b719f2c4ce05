#pragma once
// Geometry behind trigger detection and ray casts: spheres and oriented boxes in world space, their
// overlap at one pose and their contact while both move from one pose to the next in a step.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine::shapes {

enum class Kind : uint8_t { Sphere, Box };

// A collider's world placement at one instant. Spheres use `radius`, boxes `half` (half extents
// along the box's own axes); both use `center` and `rotation`.
struct Pose {
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 half{0, 0, 0};
    float radius = 0;
    // Between two placements the centre moves in a straight line even while the shape turns
    // (bodies moved by their velocity). Otherwise the shape is taken to turn about the one axis
    // that carries it from one placement to the next, so a block on a turning ring follows its
    // circle rather than the chord.
    bool straight = false;
};

// Placement at fraction t of the way from a to b (turning along the shorter arc; `b.straight`
// chooses how the centre travels).
Pose Lerp(const Pose& a, const Pose& b, float t);

// World-aligned box that holds the shape.
void Aabb(Kind kind, const Pose& pose, Vec3& min, Vec3& max);

// Whether the two shapes touch or overlap (touching counts).
bool Overlap(Kind ka, const Pose& a, Kind kb, const Pose& b);

// Whether the two shapes touch at any moment while each moves from its `from` to its `to` pose.
// Sphere pairs are solved exactly; a sphere against a box is exact for the straight part of the
// relative motion and splits turning boxes into steps short against the shapes' sizes; box pairs
// are tested at steps no longer than half the thinner box.
bool SweptContact(Kind ka, const Pose& fromA, const Pose& toA, Kind kb, const Pose& fromB,
                  const Pose& toB);

// Nearest entry of a ray (unit `dir`) into the shape within maxDistance. A ray that starts inside
// the shape does not hit it.
bool Raycast(Kind kind, const Pose& pose, const Vec3& origin, const Vec3& dir, float maxDistance,
             float& distance, Vec3& normal);

// Squared distance from point p to the box of half extents h centred on the origin.
float PointBoxDistanceSq(const Vec3& p, const Vec3& h);
// Least squared distance from the segment a-b to the box of half extents h centred on the origin.
float SegmentBoxDistanceSq(const Vec3& a, const Vec3& b, const Vec3& h);
// Oriented boxes overlap (separating-axis test).
bool BoxesOverlap(const Pose& a, const Pose& b);

}  // namespace engine::shapes
