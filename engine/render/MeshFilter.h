#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
  public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& o) : ComponentOf(o), sharedMesh(o.sharedMesh) {}

    // The mesh as assigned, shared with every other user of the asset.
    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own copy, made on first access, for code that edits the geometry.
    std::shared_ptr<Mesh> mesh();
    // Assigns the mesh (swapping the look, say a damaged floor).
    void setMesh(std::shared_ptr<Mesh> m) {
        sharedMesh = std::move(m);
        own_ = false;
    }

  private:
    bool own_ = false;
};

}  // namespace engine
