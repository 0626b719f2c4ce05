#pragma once
// The texts placed in the world (TextMesh), drawn with the scene program as coverage masks from
// the shared glyph atlas, rasterised near the size they cover on screen.
#include "engine/backend/GlProgram.h"
#include "engine/backend/GlyphAtlas.h"
#include "engine/backend/MeshCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine {
class TextMesh;
}

namespace engine::backend {

class WorldTexts {
  public:
    WorldTexts(MeshCache& meshes, GlyphAtlas& atlas) : meshes_(meshes), atlas_(atlas) {}

    // Draws every enabled text on the camera's layers with the scene program (in use).
    void Draw(GlProgram& program, const Camera& camera, const Mat4& viewProjection,
              int viewportHeight);

  private:
    // False when the atlas started over while the text was being built (it is drawn again).
    bool DrawText(GlProgram& program, const TextMesh& text, const Mat4& viewProjection,
                  int viewportHeight);

    MeshCache& meshes_;
    GlyphAtlas& atlas_;
    Mesh textMesh_;
};

}  // namespace engine::backend
