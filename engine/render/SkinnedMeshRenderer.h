#pragma once
// A renderer that carries its own mesh, as imported character and weapon models do. Our models
// are rigid, so it draws the mesh in its rest pose; bones move with the hierarchy instead.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public ComponentOf<SkinnedMeshRenderer, Renderer> {
  public:
    std::shared_ptr<Mesh> sharedMesh;

    const Mesh* renderMesh() const override { return sharedMesh.get(); }
};

}  // namespace engine
