/*
 * Derives bounds and normals from a mesh's arrays, resolves submesh ranges and checks that the
 * arrays agree. The arrays are public and can be filled in any order, so Validate is a separate
 * step for when they are complete.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <limits>

namespace engine {

SubMesh Mesh::GetSubMesh(int index) const {
    // Without submeshes the index is not looked at: 12 triangles give the range 0 to 36. Otherwise
    // a bad index gives an empty range.
    if (submeshes.empty()) return SubMesh{0, static_cast<int>(triangles.size())};
    if (index < 0 || index >= static_cast<int>(submeshes.size())) return SubMesh{};
    return submeshes[static_cast<size_t>(index)];
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // The extremes start inverted so that the first vertex replaces both, which is why an empty
    // mesh has to return earlier.
    Vec3 mn(std::numeric_limits<float>::max());
    Vec3 mx(std::numeric_limits<float>::lowest());
    for (const Vec3& v : vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds = Bounds::FromMinMax(mn, mx);
    MarkModified();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0, 1, 0));
    // Adding to i avoids the unsigned wrap that size() - 2 would have on a short list, and skips
    // an incomplete last triangle.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        const float len = glm::length(n);
        // A triangle without area has no direction, so its corners keep the normal they had, at
        // first straight up.
        if (len < 1e-12f) continue;
        normals[a] = normals[b] = normals[c] = n / len;
    }
    MarkModified();
}

std::string Mesh::Validate() const {
    const size_t n = vertices.size();
    // Empty attribute arrays are allowed; the first disagreement found is the one returned.
    if (!normals.empty() && normals.size() != n)
        return fmt::format("{} normals for {} vertices", normals.size(), n);
    if (!colors.empty() && colors.size() != n)
        return fmt::format("{} colours for {} vertices", colors.size(), n);
    if (!uv.empty() && uv.size() != n) return fmt::format("{} uvs for {} vertices", uv.size(), n);
    if (triangles.size() % 3 != 0)
        return fmt::format("{} triangle indices is not a multiple of 3", triangles.size());
    for (uint32_t i : triangles)
        if (i >= n) return fmt::format("triangle index {} out of range ({} vertices)", i, n);
    for (const SubMesh& s : submeshes)
        if (s.indexStart < 0 || s.indexCount < 0 || s.indexCount % 3 != 0 ||
            static_cast<size_t>(s.indexStart + s.indexCount) > triangles.size())
            return fmt::format("submesh {}+{} outside the triangle list", s.indexStart,
                               s.indexCount);
    return "";
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    submeshes.clear();
    bounds = Bounds();
    // The revision moves on and does not restart, so a cleared mesh still differs from what was
    // uploaded.
    MarkModified();
}

}  // namespace engine
