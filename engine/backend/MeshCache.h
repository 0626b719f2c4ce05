#pragma once
// GPU copies of meshes: one vertex array per mesh, uploaded again when its revision moves, and
// freed after a frame in which it was not drawn (so an address reused by a new mesh is never
// mistaken for the old one for long; the revision, the counts and the first vertex are checked
// too). Geometry made for one frame (particles, trails) goes through a shared streaming buffer.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine::backend {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    int indexCount = 0;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // A kept copy of a long-lived mesh.
    const GpuMesh& Get(const Mesh& mesh);
    // Uploads a one-frame mesh into the streaming buffer.
    const GpuMesh& Stream(const Mesh& mesh);
    // Ends a frame: frees what was not drawn in it.
    void EndFrame();

  private:
    struct Entry {
        GpuMesh gpu;
        uint64_t revision = 0;
        int vertexCount = 0;
        size_t triangleCount = 0;
        Vec3 firstVertex{0};
        bool used = false;
    };
    static void Create(GpuMesh& g);
    static void Destroy(GpuMesh& g);
    static void Upload(GpuMesh& g, const Mesh& mesh, GLenum usage);

    std::unordered_map<const Mesh*, Entry> entries_;
    GpuMesh stream_;
};

}  // namespace engine::backend
