#pragma once
// Triangle meshes as the renderer draws them. Meshes are shared between filters through
// std::shared_ptr; whoever wants to change a shared one takes a copy first (MeshFilter::mesh()).
//
// Conventions (left-handed, +Y up, +Z forward): a triangle's corners run clockwise when seen from
// its front, so cross(b - a, c - a) points out of the front face. Low-poly meshes give every face
// its own vertices, so normals are flat.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

namespace engine {

// A range of `triangles` drawn with one material.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
};

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string n) : name(std::move(n)) {}

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;  // one per vertex, or empty
    std::vector<Color> colors;  // one per vertex, or empty (white)
    std::vector<Vec2> uv;       // one per vertex, or empty
    std::vector<uint32_t> triangles;
    // Empty means one submesh over all triangles.
    std::vector<SubMesh> submeshes;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    void RecalculateBounds();
    // Gives every vertex the normal of the (last) triangle that uses it: right for flat meshes.
    void RecalculateNormals();
    // Checks that the arrays agree; "" when they do, else what is wrong.
    std::string Validate() const;
    void Clear();

    // Bumped on every change made through these methods or MarkModified(), so a backend knows
    // when to upload again.
    uint64_t revision() const { return revision_; }
    void MarkModified() { ++revision_; }

    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

  private:
    uint64_t revision_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

template <>
struct AssetKind<Mesh> {
    static constexpr const char* kName = "mesh";
};

}  // namespace engine
