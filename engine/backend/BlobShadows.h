#pragma once
// Blob shadows: a soft dark disc on the ground plane y = 0 under each opaque shadow caster,
// smaller and fainter the higher the caster floats.
#include <memory>

#include "engine/backend/GlProgram.h"
#include "engine/backend/MeshCache.h"
#include "engine/backend/TextureCache.h"
#include "engine/render/DrawList.h"

namespace engine::backend {

class BlobShadows {
  public:
    BlobShadows();
    // Draws them with the scene program (in use) for the casters in `list`.
    void Draw(GlProgram& program, MeshCache& meshes, TextureCache& textures, const DrawList& list);

  private:
    std::shared_ptr<Mesh> disc_;
};

}  // namespace engine::backend
