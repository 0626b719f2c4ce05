#pragma once
// Builds flat-shaded meshes face by face, and composites of other meshes placed by a transform
// (a gun from a few boxes and cylinders). Faces take the current colour as vertex colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name = "");

    // Colour given to the vertices of faces added from now on.
    MeshBuilder& SetColor(const Color& c) {
        color_ = c;
        return *this;
    }

    // A flat face. Corners go around the face in either direction; `outward` is any vector
    // pointing out of the front side, and the winding is made to match it.
    MeshBuilder& AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward);
    MeshBuilder& AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                         const Vec3& outward);
    // A convex polygon, corners in order around it.
    MeshBuilder& AddPolygon(const std::vector<Vec3>& corners, const Vec3& outward);

    // Copies every triangle of `m` through `transform`; vertex colours are multiplied by
    // `tint`. A mirroring transform keeps faces facing outwards.
    MeshBuilder& Append(const Mesh& m, const Mat4& transform = Mat4(1.0f),
                        const Color& tint = Color::White());
    MeshBuilder& Append(const Mesh& m, const Vec3& position, const Quat& rotation,
                        const Vec3& scale, const Color& tint = Color::White());

    // Triangles added from now on form a new submesh (drawn with the next material).
    MeshBuilder& BeginSubMesh();

    const Mesh& mesh() const { return mesh_; }
    // The finished mesh with its bounds; the builder is left empty.
    std::shared_ptr<Mesh> Build();

  private:
    void Emit(const std::vector<Vec3>& corners, const Vec3& outward);

    Mesh mesh_;
    Color color_ = Color::White();
    size_t subMeshStart_ = 0;
};

// The transform matrix of a position, rotation and scale.
Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
