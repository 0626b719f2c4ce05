/*
 * Builds the mesh of each basic shape by computing its corners and handing them, face by face, to
 * a MeshBuilder local to the call. Every face goes in with a vector that points out of the solid,
 * so the corner order alone need not tell inside from outside. Round shapes take their corners
 * from OnCircle and so share one angle convention. Prism and Cone are Cylinder calls with special
 * arguments and a new name.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine::primitives {
namespace {

// A point at `angle` radians from +Z towards +X.
Vec3 OnCircle(float radius, float angle, float y) {
    // Sine drives X and cosine drives Z: angle 0 gives (0, y, radius) and a quarter turn gives
    // (radius, y, 0).
    return Vec3(radius * std::sin(angle), y, radius * std::cos(angle));
}
// Unit length and level, so it serves as the outward vector of an upright side.
Vec3 Radial(float angle) { return OnCircle(1.0f, angle, 0.0f); }

}  // namespace

MeshPtr Box(const Vec3& size) {
    const Vec3 h = size * 0.5f;
    MeshBuilder b("Box");
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes follow in cyclic order (0 gives 1 and 2, 1 gives 2 and 0, 2 gives 0
        // and 1), so the three writes below fill every component of the corner.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 c[4];
            const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                // For size (2, 4, 6), axis 0 and side 1 the corners are (1, -2, -3), (1, 2, -3),
                // (1, 2, 3) and (1, -2, 3). The opposite face uses the same order, so only `out`
                // tells the two apart.
                c[i][axis] = side * h[axis];
                c[i][u] = us[i] * h[u];
                c[i][v] = vs[i] * h[v];
            }
            Vec3 out(0);
            out[axis] = side;
            b.AddQuad(c[0], c[1], c[2], c[3], out);
        }
    }
    return b.Build();
}

MeshPtr Cylinder(int segments, float radius, float height, float topRadius, float angleOffset) {
    // Fewer than three corners enclose no area, and zero would break the division for `step`.
    segments = std::max(3, segments);
    // Only a negative value means "same as the bottom"; 0 has to stay 0 because Cone asks for a
    // point with it.
    if (topRadius < 0) topRadius = radius;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const float off = angleOffset * mathf::kDeg2Rad;
    const float step = 2.0f * mathf::kPi / static_cast<float>(segments);
    MeshBuilder b("Cylinder");
    std::vector<Vec3> bottom, top;
    for (int i = 0; i < segments; ++i) {
        const float a0 = off + step * static_cast<float>(i), a1 = a0 + step;
        // The direction through the middle of the flat side, shared by the whole face. It stays
        // level even when the two radii differ.
        const Vec3 out = Radial((a0 + a1) * 0.5f);
        // With a top radius near zero the upper edge of a quad would shrink to a point, so the
        // side becomes a triangle that ends at the apex.
        if (topRadius > 1e-6f)
            b.AddQuad(OnCircle(radius, a0, y0), OnCircle(radius, a1, y0),
                      OnCircle(topRadius, a1, y1), OnCircle(topRadius, a0, y1), out);
        else
            b.AddTriangle(OnCircle(radius, a0, y0), OnCircle(radius, a1, y0), Vec3(0, y1, 0), out);
        // Only the first corner of each side is stored, since its second corner is the next side's
        // first. The caps therefore get `segments` distinct points.
        bottom.push_back(OnCircle(radius, a0, y0));
        top.push_back(OnCircle(topRadius, a0, y1));
    }
    b.AddPolygon(bottom, Vec3(0, -1, 0));
    // A pointed top has no area to cover.
    if (topRadius > 1e-6f) b.AddPolygon(top, Vec3(0, 1, 0));
    auto m = b.Build();
    m->name = "Cylinder";
    return m;
}

MeshPtr Prism(int sides, float radius, float height) {
    // Clamped here as well as in Cylinder, because `half` must be worked out from the same count
    // that Cylinder will use.
    sides = std::max(3, sides);
    // Put the middle of one side at 180 degrees (-Z).
    const float half = 180.0f / static_cast<float>(sides);
    // Side 0 starts at the offset and spans twice `half`, so its middle lands on 180. Six sides
    // give half = 30 and a first side from 150 to 210 degrees.
    auto m = Cylinder(sides, radius, height, -1.0f, 180.0f - half);
    m->name = "Prism";
    return m;
}

MeshPtr Cone(int segments, float radius, float height) {
    // A top radius of 0 picks the triangle sides and leaves out the top cap.
    auto m = Cylinder(segments, radius, height, 0.0f);
    m->name = "Cone";
    return m;
}

MeshPtr Sphere(int subdivisions, float radius) {
    // The face count is 20 * 4^n, so the upper limit of 4 stops at 5120 triangles.
    subdivisions = std::clamp(subdivisions, 0, 4);
    // The golden ratio: the twelve points below, built from 1 and t, are the corners of a regular
    // icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                           {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                           {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    // Work stays on the unit sphere until the end, where `radius` is applied once.
    for (Vec3& p : v)
        p = glm::normalize(p);
    std::vector<std::array<int, 3>> f = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Two triangles share each edge, so its midpoint is remembered and added only once. The
        // map lasts one pass, while `v` only grows, which keeps earlier indices valid.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            // Neighbouring triangles walk a shared edge in opposite directions; sorting the ends
            // gives both the same key.
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            // Normalizing pushes the midpoint from the chord out to the sphere.
            v.push_back(glm::normalize(v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]));
            const int id = static_cast<int>(v.size()) - 1;
            mid[key] = id;
            return id;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& tri : f) {
            const int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]),
                      c = midpoint(tri[2], tri[0]);
            // Three corner triangles and the middle one, all turning the same way as their parent.
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    MeshBuilder b("Sphere");
    for (const auto& tri : f) {
        const Vec3 p0 = v[static_cast<size_t>(tri[0])] * radius;
        const Vec3 p1 = v[static_cast<size_t>(tri[1])] * radius;
        const Vec3 p2 = v[static_cast<size_t>(tri[2])] * radius;
        // The sum of the corners points from the centre through the middle of the face.
        b.AddTriangle(p0, p1, p2, p0 + p1 + p2);
    }
    return b.Build();
}

MeshPtr Plane(const Vec2& size, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    MeshBuilder b("Plane");
    const float n = static_cast<float>(subdivisions);
    for (int i = 0; i < subdivisions; ++i)
        for (int j = 0; j < subdivisions; ++j) {
            // Cell edges run from -size/2 to size/2: width 2 in two cells gives -1, 0 and 1.
            // Neighbours compute their common edge from the same index, so no gap opens. size.y is
            // the depth along Z.
            const float x0 = (static_cast<float>(i) / n - 0.5f) * size.x;
            const float x1 = (static_cast<float>(i + 1) / n - 0.5f) * size.x;
            const float z0 = (static_cast<float>(j) / n - 0.5f) * size.y;
            const float z1 = (static_cast<float>(j + 1) / n - 0.5f) * size.y;
            b.AddQuad(Vec3(x0, 0, z0), Vec3(x1, 0, z0), Vec3(x1, 0, z1), Vec3(x0, 0, z1),
                      Vec3(0, 1, 0));
        }
    return b.Build();
}

MeshPtr Quad(const Vec2& size) {
    const Vec2 h = size * 0.5f;
    MeshBuilder b("Quad");
    b.AddQuad(Vec3(-h.x, -h.y, 0), Vec3(-h.x, h.y, 0), Vec3(h.x, h.y, 0), Vec3(h.x, -h.y, 0),
              Vec3(0, 0, -1));
    return b.Build();
}

MeshPtr RingSegment(const RingSegmentShape& s) {
    const int segments = std::max(1, s.segments);
    // The lower limit keeps the block from having no width, the upper one keeps it from
    // overlapping itself.
    const float arc = std::clamp(s.arcAngle, 0.1f, 360.0f) * mathf::kDeg2Rad;
    const float start = s.startAngle * mathf::kDeg2Rad;
    const float step = arc / static_cast<float>(segments);
    // The outer wall is kept outside the inner one: radii 0.5 and 0.3 become 0.5 and 0.5001.
    const float ri = std::max(0.0f, s.innerRadius), ro = std::max(ri + 1e-4f, s.outerRadius);
    const float y0 = -s.height * 0.5f, y1 = s.height * 0.5f;
    MeshBuilder b("RingSegment");
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + step * static_cast<float>(i), a1 = a0 + step;
        const Vec3 out = Radial((a0 + a1) * 0.5f);
        b.AddQuad(OnCircle(ro, a0, y0), OnCircle(ro, a1, y0), OnCircle(ro, a1, y1),
                  OnCircle(ro, a0, y1), out);
        // With no hole the inner wall would collapse onto the axis. Where it exists it faces the
        // axis, hence -out.
        if (ri > 1e-6f)
            b.AddQuad(OnCircle(ri, a0, y0), OnCircle(ri, a1, y0), OnCircle(ri, a1, y1),
                      OnCircle(ri, a0, y1), -out);
        b.AddQuad(OnCircle(ri, a0, y1), OnCircle(ro, a0, y1), OnCircle(ro, a1, y1),
                  OnCircle(ri, a1, y1), Vec3(0, 1, 0));
        b.AddQuad(OnCircle(ri, a0, y0), OnCircle(ro, a0, y0), OnCircle(ro, a1, y0),
                  OnCircle(ri, a1, y0), Vec3(0, -1, 0));
    }
    // A full ring closes on itself and has no ends; the tolerance absorbs rounding in the degree
    // conversion.
    if (arc < 2.0f * mathf::kPi - 1e-4f) {
        const float end = start + arc;
        // The ends face along the arc's tangent, away from the block.
        const Vec3 outStart(-std::cos(start), 0, std::sin(start));
        // For a start of 0 and an arc of 90 degrees, outStart is (-1, 0, 0) and outEnd is (0, 0,
        // -1).
        const Vec3 outEnd(std::cos(end), 0, -std::sin(end));
        b.AddQuad(OnCircle(ri, start, y0), OnCircle(ro, start, y0), OnCircle(ro, start, y1),
                  OnCircle(ri, start, y1), outStart);
        b.AddQuad(OnCircle(ri, end, y0), OnCircle(ro, end, y0), OnCircle(ro, end, y1),
                  OnCircle(ri, end, y1), outEnd);
    }
    return b.Build();
}

}  // namespace engine::primitives
