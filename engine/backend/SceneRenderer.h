#pragma once
// Draws what the enabled cameras see, in their drawing order: each camera's DrawList with
// one directional light plus ambient (and up to four point lights for effects), flat colours, the
// blend modes of its materials, fog, and blob shadows (a soft dark disc on the ground plane y = 0
// under each shadow caster), and the texts placed in the world (TextMesh) with glyphs from the
// shared atlas. Cameras with a target texture draw into it first, so interface images show this
// frame's picture.
#include "engine/backend/BlobShadows.h"
#include "engine/backend/GlProgram.h"
#include "engine/backend/GlyphAtlas.h"
#include "engine/backend/MeshCache.h"
#include "engine/backend/RenderTarget.h"
#include "engine/backend/TextureCache.h"
#include "engine/backend/WorldTexts.h"
#include "engine/render/DrawList.h"

namespace engine::backend {

class SceneRenderer {
  public:
    SceneRenderer(TextureCache& textures, MeshCache& meshes, GlyphAtlas& atlas);
    bool Init(std::string* error);

    // Renders every camera; screen cameras into `screen` (the frame's render target).
    void Render(const RenderTarget& screen);

  private:
    void DrawCamera(const Camera& camera, const DrawList& list, int targetWidth, int targetHeight);
    void DrawItem(const DrawList& list, const engine::DrawItem& item, bool dynamic);
    void ApplyBlend(const BlendState& b);

    TextureCache& textures_;
    MeshCache& meshes_;
    GlProgram program_;
    Mat4 viewProjection_{1.0f};
    BlobShadows shadows_;
    WorldTexts worldTexts_;
};

}  // namespace engine::backend
