/*
 * Draws soft discs on the ground under shadow casters, using one shared fan mesh. Draw sets the
 * blend and depth state once, then walks the draw list, derives each disc's place, size and
 * strength from the caster's world bounds, and issues one draw call per accepted renderer run.
 */
#include "engine/backend/BlobShadows.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace engine::backend {
namespace {

// A fan whose centre is dark and whose rim fades out, on XZ.
std::shared_ptr<Mesh> MakeDisc() {
    auto m = std::make_shared<Mesh>("BlobShadow");
    constexpr int kSegments = 24;
    m->vertices.push_back(Vec3(0));
    m->colors.push_back(Color(0, 0, 0, 0.45f));
    // The extra pass repeats the first rim point at the full turn, giving 26 vertices, so the last
    // triangle {0, 24, 25} closes the circle.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = mathf::kPi * 2.0f * static_cast<float>(i) / kSegments;
        m->vertices.push_back(Vec3(std::sin(a), 0, std::cos(a)));
        m->colors.push_back(Color(0, 0, 0, 0));
    }
    for (uint32_t i = 1; i <= kSegments; ++i)
        m->triangles.insert(m->triangles.end(), {0, i, i + 1});
    m->RecalculateBounds();
    return m;
}

}  // namespace

BlobShadows::BlobShadows() : disc_(MakeDisc()) {}

void BlobShadows::Draw(GlProgram& program, MeshCache& meshes, TextureCache& textures,
                       const DrawList& list) {
    const GpuMesh& gpu = meshes.Get(*disc_);
    glUniform4f(program.Uniform("uColor"), 1, 1, 1, 1);
    glUniform1i(program.Uniform("uLit"), 0);
    glUniform1f(program.Uniform("uCutoff"), -1.0f);
    glBindTexture(GL_TEXTURE_2D, textures.white());
    glEnable(GL_BLEND);
    // The alpha factors keep the target's alpha as it was; only colour is blended.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Without depth writes, a faint disc cannot hide things drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    glBindVertexArray(gpu.vao);
    const glm::mat3 identity(1.0f);
    glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(identity));
    const Renderer* last = nullptr;
    for (const engine::DrawItem& item : list.items) {
        const Renderer* r = item.renderer;
        // Consecutive items of one renderer share a blob, which keeps the ground from darkening
        // once per item.
        if (!r || r == last || !item.castShadows || !item.mesh || item.blend.transparent())
            continue;
        last = r;
        const Bounds b = item.mesh->bounds.Transformed(item.model);
        // Flat things (the ground itself) and things below the ground cast no blob.
        if (b.extents.y < 0.05f || b.min().y < -0.05f) continue;
        const float radius = std::max(b.extents.x, b.extents.z);
        if (radius <= 0.0f || radius > 10.0f) continue;
        // Higher up, the blob shrinks and fades.
        const float height = std::max(b.min().y, 0.0f);
        // With radius 1 the range is 6 units: at height 3 the fade is 0.5, and from height 6
        // nothing is drawn.
        const float fade = std::clamp(1.0f - height / (4.0f * radius + 2.0f), 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        glUniform4f(program.Uniform("uColor"), 1, 1, 1, fade);
        Mat4 model(1.0f);
        model = glm::translate(model, Vec3(b.center.x, 0.01f, b.center.z));
        // The scale applies to the unit disc before the translation, so the disc grows around its
        // own centre.
        model = glm::scale(model, Vec3(radius * 1.1f, 1.0f, radius * 1.1f));
        glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::backend
