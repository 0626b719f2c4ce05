#pragma once
// Draws the mesh of the MeshFilter on its object with its materials.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
  public:
    const Mesh* renderMesh() const override;
};

}  // namespace engine
