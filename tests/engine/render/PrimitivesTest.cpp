/*
 * Tests generated meshes by geometric laws instead of stored vertex lists. For closed shapes, one
 * parameterised test checks that the surface has no gaps, that flat normals agree with the
 * winding, and that the enclosed volume matches a formula or exceeds a bound. Open shapes and ring
 * angles are checked by the direction they face, and the last test covers how MeshBuilder splits
 * submeshes. The helpers read positions through the triangle indices, so corners duplicated for
 * flat shading don't matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

constexpr float kPi = mathf::kPi;

using Key = std::tuple<long, long, long>;
// Flat-shaded faces have their own copies of a corner, so indices can't tell whether two faces
// meet. Rounding to 1e-4 gives such copies one key: 0.50001 and 0.5 both become 5000.
Key Quantize(const Vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every edge, by position, is met once in each direction: the surface has no holes and its
// faces agree on which side is out.
std::string ClosedSurfaceProblem(const Mesh& m) {
    // Counts directed edges: a to b and b to a are separate keys.
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            const Vec3& a = m.vertices[m.triangles[t + e]];
            // The modulo closes the triangle, leading from its third corner back to the first.
            const Vec3& b = m.vertices[m.triangles[t + (e + 1) % 3]];
            ++edges[{Quantize(a), Quantize(b)}];
        }
    for (const auto& [edge, n] : edges) {
        // A border edge shows up as 1 against 0, and two neighbours with opposite winding as 2
        // against 0. Only equality is needed, so solids touching along an edge pass with 2 against
        // 2.
        auto back = edges.find({edge.second, edge.first});
        const int m2 = back == edges.end() ? 0 : back->second;
        if (n != m2)
            return "an edge is used " + std::to_string(n) + " times one way and " +
                   std::to_string(m2) + " the other";
    }
    return "";
}

// Adds the signed tetrahedra between the origin and each triangle. On a closed surface the parts
// outside cancel, so the origin may lie anywhere. Outward winding gives a positive result and an
// inside-out mesh a negative one: a unit box yields 1 or -1.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vec3& a = m.vertices[m.triangles[t]];
        const Vec3& b = m.vertices[m.triangles[t + 1]];
        const Vec3& c = m.vertices[m.triangles[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Stored normals are the faces' own (flat) and agree with the winding.
void ExpectFlatNormals(const Mesh& m) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vec3& a = m.vertices[m.triangles[t]];
        const Vec3& b = m.vertices[m.triangles[t + 1]];
        const Vec3& c = m.vertices[m.triangles[t + 2]];
        // The length is twice the triangle's area. It is checked before normalising, because a
        // zero vector has no direction and would yield NaN.
        const Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
        const Vec3 n = glm::normalize(face);
        // All three corners must carry the face's direction; 1e-4 on the cosine allows less than
        // one degree.
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(glm::dot(m.normals[m.triangles[t + k]], n), 1.0f, 1e-4f)
                << "triangle " << t / 3;
    }
}

// Area of a regular polygon with n corners on a circle of radius r, as n triangles of r * r *
// sin(2π/n) / 2. Six corners at radius 0.5 give about 0.650.
float PolygonArea(int n, float r) {
    return 0.5f * static_cast<float>(n) * r * r * std::sin(2 * kPi / static_cast<float>(n));
}

// The radius reaches the corners, so the edge length is derived first: r = 0.5 gives an edge of
// about 0.526 and a volume of about 0.317.
float IcosahedronVolume(float r) {
    const float a = r / std::sin(2 * kPi / 5);
    return 5.0f / 12.0f * (3 + std::sqrt(5.0f)) * a * a * a;
}

struct ClosedCase {
    const char* name;
    // A function and not a mesh, so that the shape is built inside its own test and not while the
    // suite is registered.
    std::function<MeshPtr()> make;
    // Zero selects the comparison with minVolume instead.
    float volume;  // expected, when exact
    // Set only where every face looks away from the centre of the bounds; a ring's inner wall
    // looks towards it.
    bool convex;
    float minVolume;  // for shapes only bounded
};

class ClosedPrimitiveTest : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedPrimitiveTest, IsClosedWithOutwardFlatNormals) {
    const ClosedCase& c = GetParam();
    // A null mesh must end the test here, as everything below dereferences it.
    MeshPtr m = c.make();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Validate(), "");
    EXPECT_EQ(ClosedSurfaceProblem(*m), "");
    ExpectFlatNormals(*m);
    const float v = SignedVolume(*m);
    // The tolerance is relative, 0.1 percent: 0.006 for the box of volume 6.
    if (c.volume > 0)
        EXPECT_NEAR(v, c.volume, c.volume * 1e-3f);
    else
        EXPECT_GT(v, c.minVolume);
    if (c.convex) {
        const Vec3 centre = m->bounds.center;
        for (size_t t = 0; t + 2 < m->triangles.size(); t += 3) {
            const Vec3 mid = (m->vertices[m->triangles[t]] + m->vertices[m->triangles[t + 1]] +
                              m->vertices[m->triangles[t + 2]]) /
                             3.0f;
            // One corner's normal stands for the whole face, since the flat normals were compared
            // above.
            EXPECT_GT(glm::dot(m->normals[m->triangles[t]], mid - centre), 0.0f)
                << "triangle " << t / 3 << " faces inwards";
        }
    }
    // Every vertex lies in the bounds.
    for (const Vec3& p : m->vertices)
        EXPECT_TRUE(Bounds(m->bounds.center, m->bounds.size() + Vec3(1e-4f)).Contains(p));
}

// Scaling by -1 on one axis reverses the winding, so Append has to turn the triangles round again
// or the volume would come out negative.
Mat4 Mirror() { return glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)); }

// Prisms expect base area times height, cones a third of that. The frustum uses h/3 * (A + B +
// sqrt(A * B)): with h = 3 and areas of about 2.598 and 0.650 that is about 4.547. The subdivided
// sphere has no formula here and must only exceed the icosahedron with the same radius.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClosedPrimitiveTest,
    ::testing::Values(
        ClosedCase{"box", [] { return primitives::Box(Vec3(1, 2, 3)); }, 6.0f, true, 0},
        ClosedCase{"cylinder8", [] { return primitives::Cylinder(8, 0.5f, 2.0f); },
                   PolygonArea(8, 0.5f) * 2.0f, true, 0},
        ClosedCase{"cylinder3", [] { return primitives::Cylinder(3); }, PolygonArea(3, 0.5f), true,
                   0},
        ClosedCase{"frustum", [] { return primitives::Cylinder(6, 1.0f, 3.0f, 0.5f); },
                   3.0f / 3.0f *
                       (PolygonArea(6, 1.0f) + PolygonArea(6, 0.5f) +
                        std::sqrt(PolygonArea(6, 1.0f) * PolygonArea(6, 0.5f))),
                   true, 0},
        ClosedCase{"prism6", [] { return primitives::Prism(6, 0.5f, 1.0f); }, PolygonArea(6, 0.5f),
                   true, 0},
        ClosedCase{"cone12", [] { return primitives::Cone(12, 0.5f, 1.5f); },
                   PolygonArea(12, 0.5f) * 1.5f / 3.0f, true, 0},
        ClosedCase{"icosahedron", [] { return primitives::Sphere(0, 0.5f); },
                   IcosahedronVolume(0.5f), true, 0},
        ClosedCase{"sphere2", [] { return primitives::Sphere(2, 0.5f); }, 0, true,
                   IcosahedronVolume(0.5f)},
        ClosedCase{"ringSegment",
                   [] {
                       // The fourth value is the start angle and the fifth the sweep, not the end:
                       // 60 degrees in 4 segments makes 15 each, the angle in the expected volume
                       // of about 0.259.
                       return primitives::RingSegment({1.0f, 1.5f, 0.4f, 10.0f, 60.0f, 4});
                   },
                   4 * 0.5f * (1.5f * 1.5f - 1.0f) * std::sin(15.0f * kPi / 180) * 0.4f, false, 0},
        ClosedCase{"fullRing",
                   [] {
                       // After a full turn the ends meet, and the surface must still close without
                       // a gap. Twelve segments of 30 degrees give a volume of 1.5.
                       return primitives::RingSegment({1.0f, 1.5f, 0.4f, 0.0f, 360.0f, 12});
                   },
                   12 * 0.5f * (1.5f * 1.5f - 1.0f) * std::sin(30.0f * kPi / 180) * 0.4f, false, 0},
        ClosedCase{"pieSlice",
                   [] {
                       // With an inner radius of 0 the inner wall shrinks to a line, and any
                       // zero-area triangle left there would fail the normals check. The expected
                       // volume is 0.75.
                       return primitives::RingSegment({0.0f, 1.0f, 1.0f, 0.0f, 90.0f, 3});
                   },
                   3 * 0.5f * std::sin(30.0f * kPi / 180), true, 0},
        ClosedCase{"mirroredComposite",
                   [] {
                       // Both parts are mirrored, one by the matrix and one by its negative y
                       // scale, which also doubles the cylinder's height. They stand apart, so
                       // their volumes simply add up.
                       MeshBuilder b;
                       b.Append(*primitives::Box(), Mirror());
                       b.Append(*primitives::Cylinder(5),
                                ComposeTrs(Vec3(3, 0, 0), Euler(30, 0, 0), Vec3(1, -2, 1)));
                       return b.Build();
                   },
                   1.0f + PolygonArea(5, 0.5f) * 2.0f, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenPrimitiveTest, PlaneFacesUpAndQuadFacesTheCameraInFront) {
    // Up is +Y, and the quad faces -Z, towards a viewer who looks along +Z.
    for (const auto& [mesh, facing] : {std::pair{primitives::Plane(Vec2(2, 4), 3), Vec3(0, 1, 0)},
                                       std::pair{primitives::Quad(Vec2(2, 1)), Vec3(0, 0, -1)}}) {
        ExpectFlatNormals(*mesh);
        for (const Vec3& n : mesh->normals)
            EXPECT_NEAR(glm::dot(n, facing), 1.0f, 1e-5f);
    }
    // Three divisions each way make 9 cells of two triangles. The second size component runs along
    // z.
    EXPECT_EQ(primitives::Plane(Vec2(2, 4), 3)->triangleCount(), 18);
    EXPECT_EQ(primitives::Plane(Vec2(2, 4), 3)->bounds.size(), Vec3(2, 0, 4));
}

TEST(OpenPrimitiveTest, PrismShowsAFlatSideToTheFrontAndRingAnglesRunFromForwardToRight) {
    bool frontFace = false;
    MeshPtr prism = primitives::Prism(5);
    // One normal along -Z is enough to show that a side, and not an edge, points to the front.
    for (const Vec3& n : prism->normals)
        frontFace = frontFace || glm::dot(n, Vec3(0, 0, -1)) > 0.9999f;
    EXPECT_TRUE(frontFace);

    // A block from 0 to 30 degrees sits in front, slightly to the right, as a 15-degree turn
    // about Y moves the forward axis.
    MeshPtr block = primitives::RingSegment({1.0f, 2.0f, 0.5f, 0.0f, 30.0f, 3});
    // The smallest z is on the inner radius at 30 degrees: cos(30°), about 0.866.
    for (const Vec3& p : block->vertices) {
        EXPECT_GT(p.z, 0.8f);
        EXPECT_GE(p.x, -1e-5f);
    }
    Vec3 mean(0);
    for (const Vec3& p : block->vertices)
        mean += p / static_cast<float>(block->vertexCount());
    // The corners lie evenly around the middle angle, so their mean points 15 degrees to the
    // right. Height is dropped, as only the direction around Y counts.
    const Vec3 dir = glm::normalize(Vec3(mean.x, 0, mean.z));
    EXPECT_NEAR(glm::dot(dir, Euler(0, 15, 0) * kVecForward), 1.0f, 1e-3f);
}

TEST(MeshBuilderTest, SubMeshesSplitTheTrianglesInOrder) {
    MeshBuilder b("two");
    b.Append(*primitives::Box());
    // Triangles added from here on form a second range, starting after the box's 12 * 3 = 36
    // indices.
    b.BeginSubMesh();
    // The last vector agrees with the winding: the cross product of the two edges is also (0, 0,
    // -1). The colour applies to vertices added after it is set.
    b.SetColor(Color::Red()).AddTriangle(Vec3(0), Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1));
    MeshPtr m = b.Build();
    ASSERT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetSubMesh(0).indexStart, 0);
    EXPECT_EQ(m->GetSubMesh(0).indexCount, 36);
    EXPECT_EQ(m->GetSubMesh(1).indexStart, 36);
    EXPECT_EQ(m->GetSubMesh(1).indexCount, 3);
    EXPECT_EQ(m->colors.back(), Color::Red());
    EXPECT_EQ(m->Validate(), "");
}

}  // namespace
