#pragma once
// Procedural low-poly primitives with flat normals. Each is centred on the origin and, with the
// default sizes, fits the unit cube; round shapes are measured from +Z towards +X (the way a
// positive turn about Y goes), so angle 0 is in front.
#include <memory>

#include "engine/render/Mesh.h"

namespace engine::primitives {

MeshPtr Box(const Vec3& size = Vec3(1.0f));
// A column of `segments` flat sides; a topRadius below 0 means the same as the bottom.
// `angleOffset` (degrees) turns the first corner away from +Z.
MeshPtr Cylinder(int segments = 16, float radius = 0.5f, float height = 1.0f,
                 float topRadius = -1.0f, float angleOffset = 0.0f);
// A regular prism with one flat side facing -Z (towards a camera in front of it).
MeshPtr Prism(int sides, float radius = 0.5f, float height = 1.0f);
MeshPtr Cone(int segments = 16, float radius = 0.5f, float height = 1.0f);
// An icosphere: 20 faces, times 4 per subdivision.
MeshPtr Sphere(int subdivisions = 1, float radius = 0.5f);
// Flat on XZ, facing +Y, split into subdivisions x subdivisions cells. One-sided.
MeshPtr Plane(const Vec2& size = Vec2(1.0f), int subdivisions = 1);
// Upright on XY, facing -Z. One-sided.
MeshPtr Quad(const Vec2& size = Vec2(1.0f));

// A block of a ring about the Y axis: the guard-ring block, an arc of a wheel. An arc of 360
// degrees gives a closed ring.
struct RingSegmentShape {
    float innerRadius = 0.4f;
    float outerRadius = 0.5f;
    float height = 0.2f;
    float startAngle = 0.0f;  // degrees
    float arcAngle = 30.0f;   // degrees
    int segments = 4;
};
MeshPtr RingSegment(const RingSegmentShape& shape = {});

}  // namespace engine::primitives
