/*
 * Collects the enabled, non-empty TextMesh components under the engine's roots and draws each as
 * glyph quads, blended over the scene without writing depth. Draw switches the scene program to
 * unlit coverage mode, and resets coverage, blending and depth writes when done. DrawText builds
 * one text's mesh in textMesh_, streams it and issues the draw. The atlas is shared, and its
 * generation number tells whether it was cleared midway.
 */
#include "engine/backend/WorldTexts.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextMesh.h"

namespace engine::backend {

void WorldTexts::Draw(GlProgram& program, const Camera& camera, const Mat4& viewProjection,
                      int viewportHeight) {
    std::vector<TextMesh*> texts;
    for (GameObject* root : Engine::Get().Roots())
        for (TextMesh* t : root->GetComponentsInChildren<TextMesh>(false))
            if (t->enabled() && !t->text.empty()) texts.push_back(t);
    if (texts.empty()) return;
    glUniform1i(program.Uniform("uCoverage"), 1);
    glUniform1i(program.Uniform("uLit"), 0);
    glUniform1f(program.Uniform("uCutoff"), 0.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const TextMesh* t : texts) {
        // The clamp keeps the shift within the mask's 32 bits; layer 5 is drawn when bit 5 is set.
        const int layer = std::clamp(t->gameObject()->layer(), 0, 31);
        if (!((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u)) continue;
        // The second try builds the mesh again from the restarted atlas. True also covers texts
        // with nothing to draw, which need no retry.
        if (!DrawText(program, *t, viewProjection, viewportHeight))
            DrawText(program, *t, viewProjection, viewportHeight);
    }
    glUniform1i(program.Uniform("uCoverage"), 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool WorldTexts::DrawText(GlProgram& program, const TextMesh& text, const Mat4& viewProjection,
                          int viewportHeight) {
    const TextLayout layout = text.Layout();
    if (layout.glyphs.empty()) return true;
    const Mat4 model =
        text.transform()->localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(text.unitsPerPixel()));
    // Rasterise near the size a line covers on screen (in steps, so the atlas stays small).
    const Vec4 c0 = viewProjection * model * Vec4(0, 0, 0, 1);
    const Vec4 c1 = viewProjection * model * Vec4(0, static_cast<float>(text.fontSize), 0, 1);
    float onScreen = 32.0f;
    // Both ends of a line must lie in front of the camera for the division by w; otherwise the
    // 32-pixel guess stands. Rounding to steps of 4 turns 45 pixels into 44, and the clamp turns 5
    // into 8 and 200 into 96.
    if (c0.w > 1e-4f && c1.w > 1e-4f)
        onScreen = std::fabs(c1.y / c1.w - c0.y / c0.w) * 0.5f * viewportHeight;
    const float raster = std::clamp(std::round(onScreen / 4.0f) * 4.0f, 8.0f, 96.0f);

    const int generation = atlas_.generation();
    textMesh_.Clear();
    for (const PlacedGlyph& pg : layout.glyphs) {
        if (!pg.face) continue;
        // A glyph of size 20 in a text of font size 40 takes half of raster: 24 pixels when that
        // is 48.
        const float px = raster * pg.size / std::max(1.0f, static_cast<float>(text.fontSize));
        const AtlasGlyph& g = atlas_.Get(*pg.face, pg.glyph, px, pg.embolden);
        if (g.width <= 0 || g.height <= 0) continue;
        const float k = pg.size / g.pixelSize;  // font pixels per atlas pixel
        const float left = pg.origin.x + g.xoff * k, top = pg.origin.y - g.yoff * k;
        const float right = left + g.width * k, bottom = top - g.height * k;
        const auto base = static_cast<uint32_t>(textMesh_.vertices.size());
        textMesh_.vertices.insert(textMesh_.vertices.end(),
                                  {Vec3(left, bottom, 0), Vec3(left, top, 0), Vec3(right, top, 0),
                                   Vec3(right, bottom, 0)});
        textMesh_.uv.insert(textMesh_.uv.end(), {Vec2(g.u0, g.v1), Vec2(g.u0, g.v0),
                                                 Vec2(g.u1, g.v0), Vec2(g.u1, g.v1)});
        textMesh_.colors.insert(textMesh_.colors.end(), 4, pg.color);
        textMesh_.triangles.insert(textMesh_.triangles.end(),
                                   {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    // Vertices built before a restart hold coordinates of pictures that are gone, so nothing may
    // be drawn from this mesh.
    if (atlas_.generation() != generation) return false;
    if (textMesh_.triangles.empty()) return true;
    const GpuMesh& gpu = meshes_.Stream(textMesh_);
    glUniform4f(program.Uniform("uColor"), 1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    return true;
}

}  // namespace engine::backend
