/*
 * Collects faces and placed copies of other meshes in one growing set of vertex and index arrays.
 * The face calls all go through Emit, which drops repeated corners, finds the normal, settles the
 * winding and writes a triangle fan, while Append transforms an existing mesh into the same
 * arrays. BeginSubMesh closes the index range filled so far, so it belongs between the faces it
 * separates. Build closes the last range, hands the mesh over and resets the builder for reuse.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// Applied right to left: scale, rotate, then move, so the position itself is not scaled. With
// scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(Mat4(1.0f), scale);
}

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

MeshBuilder& MeshBuilder::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c,
                                      const Vec3& outward) {
    Emit({a, b, c}, outward);
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                                  const Vec3& outward) {
    Emit({a, b, c, d}, outward);
    return *this;
}

MeshBuilder& MeshBuilder::AddPolygon(const std::vector<Vec3>& corners, const Vec3& outward) {
    Emit(corners, outward);
    return *this;
}

void MeshBuilder::Emit(const std::vector<Vec3>& given, const Vec3& outward) {
    // Corners that coincide (a pie slice's centre) would only add slivers.
    std::vector<Vec3> in;
    for (const Vec3& p : given)
        if (in.empty() || glm::length(p - in.back()) > 1e-7f) in.push_back(p);
    while (in.size() > 1 && glm::length(in.front() - in.back()) <= 1e-7f)
        in.pop_back();
    if (in.size() < 3) return;
    // Newell's normal is robust for any planar polygon, whatever its first corners.
    Vec3 n(0);
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec3& p = in[i];
        const Vec3& q = in[(i + 1) % in.size()];
        n.x += (p.y - q.y) * (p.z + q.z);
        n.y += (p.z - q.z) * (p.x + q.x);
        n.z += (p.x - q.x) * (p.y + q.y);
    }
    // Newell's vector equals cross(b - a, c - a) for a triangle, which must point out of the
    // front face: turn the corners round when it points inwards.
    const float len = glm::length(n);
    // The length is twice the face's area, so collinear corners end here and add nothing.
    if (len < 1e-12f) return;
    std::vector<Vec3> corners = in;
    if (glm::dot(n, outward) < 0) {
        std::reverse(corners.begin(), corners.end());
        n = -n;
    }
    const Vec3 normal = n / len;

    // Planar texture coordinates over the face's own extent.
    const Vec3 uAxis = glm::normalize(corners[1] - corners[0]);
    const Vec3 vAxis = glm::cross(normal, uAxis);
    Vec2 mn(1e30f), mx(-1e30f);
    std::vector<Vec2> st;
    st.reserve(corners.size());
    for (const Vec3& p : corners) {
        const Vec2 s(glm::dot(p - corners[0], uAxis), glm::dot(p - corners[0], vAxis));
        st.push_back(s);
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    const Vec2 span = glm::max(mx - mn, Vec2(1e-6f));

    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    // Each face gets its own vertices, because a corner shared between faces could hold only one
    // normal and the edge would no longer look flat-shaded.
    for (size_t i = 0; i < corners.size(); ++i) {
        mesh_.vertices.push_back(corners[i]);
        mesh_.normals.push_back(normal);
        mesh_.colors.push_back(color_);
        mesh_.uv.push_back((st[i] - mn) / span);
    }
    // Fan around the first corner: a quad gives 0, 1, 2 and 0, 2, 3.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        mesh_.triangles.push_back(base);
        mesh_.triangles.push_back(base + i);
        mesh_.triangles.push_back(base + i + 1);
    }
}

MeshBuilder& MeshBuilder::Append(const Mesh& m, const Mat4& transform, const Color& tint) {
    const glm::mat3 linear(transform);
    // Non-uniform scale would tilt normals off their surface; the inverse transpose keeps them
    // perpendicular.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A negative determinant, as from scale (-1, 1, 1), reverses the winding, so two corners of
    // each triangle are swapped below.
    const bool mirrored = glm::determinant(linear) < 0;
    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        mesh_.vertices.push_back(Vec3(transform * Vec4(m.vertices[i], 1.0f)));
        // Attributes the source lacks get defaults, which keeps the per-vertex arrays equally
        // long.
        Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3(0, 1, 0);
        const float len = glm::length(n);
        mesh_.normals.push_back(len > 1e-12f ? n / len : Vec3(0, 1, 0));
        const Color c = i < m.colors.size() ? m.colors[i] : Color::White();
        mesh_.colors.push_back(Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a));
        mesh_.uv.push_back(i < m.uv.size() ? m.uv[i] : Vec2(0));
    }
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const uint32_t a = base + m.triangles[i];
        const uint32_t b = base + m.triangles[i + 1];
        const uint32_t c = base + m.triangles[i + 2];
        mesh_.triangles.push_back(a);
        mesh_.triangles.push_back(mirrored ? c : b);
        mesh_.triangles.push_back(mirrored ? b : c);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& m, const Vec3& position, const Quat& rotation,
                                 const Vec3& scale, const Color& tint) {
    return Append(m, ComposeTrs(position, rotation, scale), tint);
}

MeshBuilder& MeshBuilder::BeginSubMesh() {
    const size_t end = mesh_.triangles.size();
    // Ranges count indices, not triangles: a quad and then a triangle give start 0, length 6 and
    // start 6, length 3. An empty range is not recorded, so a repeated call changes nothing.
    if (end > subMeshStart_) {
        mesh_.submeshes.push_back(
            SubMesh{static_cast<int>(subMeshStart_), static_cast<int>(end - subMeshStart_)});
        subMeshStart_ = end;
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    // Without an earlier split the list stays empty; with one, the trailing triangles still need
    // their range.
    if (!mesh_.submeshes.empty()) BeginSubMesh();
    auto out = std::make_shared<Mesh>(std::move(mesh_));
    out->RecalculateBounds();
    mesh_ = Mesh(out->name);
    subMeshStart_ = 0;
    color_ = Color::White();
    return out;
}

}  // namespace engine
