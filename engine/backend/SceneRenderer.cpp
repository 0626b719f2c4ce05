/*
 * Draws each camera's DrawList with one shared shader program. Render handles cameras with a
 * target texture before those of the screen; DrawCamera clears the camera's rectangle, sets the
 * per-camera uniforms and draws items, blob shadows and world texts in turn. DrawItem picks a kept
 * or a streamed copy of the mesh and sets the material, culling and blend state anew for each
 * item, so items do not depend on the state left by the one before.
 */
#include "engine/backend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/SceneLighting.h"
#include "engine/backend/SceneShader.h"
#include "engine/render/Camera.h"

namespace engine::backend {
namespace {

// Maps a material's numeric blend factor to the GL constant. The pair 5 and 10, for example, gives
// ordinary alpha blending; an unknown number counts as GL_ONE.
GLenum Factor(int f) {
    switch (f) {
        case 0:
            return GL_ZERO;
        case 1:
            return GL_ONE;
        case 2:
            return GL_DST_COLOR;
        case 3:
            return GL_SRC_COLOR;
        case 4:
            return GL_ONE_MINUS_DST_COLOR;
        case 5:
            return GL_SRC_ALPHA;
        case 6:
            return GL_ONE_MINUS_SRC_COLOR;
        case 7:
            return GL_DST_ALPHA;
        case 8:
            return GL_ONE_MINUS_DST_ALPHA;
        case 9:
            return GL_SRC_ALPHA_SATURATE;
        case 10:
            return GL_ONE_MINUS_SRC_ALPHA;
        default:
            return GL_ONE;
    }
}

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, MeshCache& meshes, GlyphAtlas& atlas)
    : textures_(textures), meshes_(meshes), worldTexts_(meshes, atlas) {}

bool SceneRenderer::Init(std::string* error) { return BuildSceneProgram(program_, error); }

void SceneRenderer::Render(const RenderTarget& screen) {
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Preview cameras first: the interface shows their pictures in this very frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (Camera* cam : cameras) {
            const bool toTexture = cam->targetTexture != nullptr;
            // Pass 0 takes only cameras with a target texture and pass 1 only the others; within a
            // pass the order of allCameras is kept.
            if (toTexture != (pass == 0)) continue;
            const DrawList list = DrawList::Build(*cam);
            if (toTexture) {
                RenderTarget* t = textures_.Target(cam->targetTexture);
                if (!t) continue;
                t->Bind();
                DrawCamera(*cam, list, t->width(), t->height());
                ++cam->targetTexture->renderedFrames;
            } else {
                screen.Bind();
                DrawCamera(*cam, list, screen.width(), screen.height());
            }
        }
    }
    // DrawCamera leaves the scissor test on, and its box would cut off later clears and drawing.
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawCamera(const Camera& camera, const DrawList& list, int targetWidth,
                               int targetHeight) {
    // The rectangle is rounded to whole pixels and kept inside the target. With x = 600 and width
    // = 600 on a target 1080 wide, w becomes 480; a rectangle with nothing left is not drawn or
    // cleared.
    const Rect& r = list.pixelRect;
    const int x = std::clamp(static_cast<int>(std::lround(r.x)), 0, targetWidth);
    const int y = std::clamp(static_cast<int>(std::lround(r.y)), 0, targetHeight);
    const int w = std::clamp(static_cast<int>(std::lround(r.width)), 0, targetWidth - x);
    const int h = std::clamp(static_cast<int>(std::lround(r.height)), 0, targetHeight - y);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear. The scissor box does, so a camera covering part of the
    // target leaves the rest as it was.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Clears obey the write masks, so these must be open first.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (list.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color& c = list.backgroundColor;
            // A sky has no holes: the picture a preview shows is opaque where it is cleared.
            const float alpha = list.clearFlags == CameraClearFlags::Skybox ? 1.0f : c.a;
            glClearColor(c.r, c.g, c.b, alpha);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // Kept in a member and handed to the world texts below, so both use the same matrix.
    viewProjection_ = list.projection * list.view;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection_));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glUniform1i(program_.Uniform("uCoverage"), 0);
    SetSceneLighting(program_, list);

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn again at the same place still shows.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);

    // Matches by address: a mesh held in the list's dynamicMeshes was made for this frame and
    // takes the streaming path.
    auto isDynamic = [&](const Mesh* m) {
        return std::any_of(list.dynamicMeshes.begin(), list.dynamicMeshes.end(),
                           [m](const MeshPtr& d) { return d.get() == m; });
    };
    bool shadowsDrawn = false;
    for (const engine::DrawItem& item : list.items) {
        if (!item.mesh) continue;
        // Shadows go in once, just before the first transparent item: the opaque items ahead of it
        // are already there to be darkened, and effects blend over the shadows. This counts on the
        // list having its opaque items first.
        if (item.blend.transparent() && !shadowsDrawn) {
            shadows_.Draw(program_, meshes_, textures_, list);
            shadowsDrawn = true;
        }
        DrawItem(list, item, isDynamic(item.mesh));
    }
    // A list without transparent items never reached the draw inside the loop.
    if (!shadowsDrawn) shadows_.Draw(program_, meshes_, textures_, list);
    worldTexts_.Draw(program_, camera, viewProjection_, h);
    // Puts back plain state for whatever draws next. Depth writes matter most, since a transparent
    // item may have turned them off and a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Source 1 with destination 0 simply overwrites, so blending is switched off for it.
void SceneRenderer::ApplyBlend(const BlendState& b) {
    if (b.srcBlend == 1 && b.dstBlend == 0) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Alpha has its own factors, so it adds up as coverage whatever the colour blend is: 0.5
        // drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and over an opaque 1 it stays 1. A preview
        // picture thus keeps its opaque parts opaque.
        glBlendFuncSeparate(Factor(b.srcBlend), Factor(b.dstBlend), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(b.zWrite ? GL_TRUE : GL_FALSE);
}

void SceneRenderer::DrawItem(const DrawList&, const engine::DrawItem& item, bool dynamic) {
    const Mesh& mesh = *item.mesh;
    // Streamed meshes share one buffer, so this reference describes the mesh only until the next
    // Stream call; the draw has to come before that.
    const GpuMesh& gpu = dynamic ? meshes_.Stream(mesh) : meshes_.Get(mesh);
    if (gpu.indexCount == 0) return;
    const SubMesh sub = mesh.GetSubMesh(item.submesh);
    // The submesh range is cut to the uploaded indices: start 90 and count 60 in a buffer of 120
    // draws 30. This keeps the draw from reading past the index buffer.
    const int start = std::clamp(sub.indexStart, 0, gpu.indexCount);
    const int count = std::clamp(sub.indexCount, 0, gpu.indexCount - start);
    if (count <= 0) return;

    const Material* m = item.material;
    const Color c = m ? m->color : Color::White();
    glUniform4f(program_.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m ? m->mainTexture : nullptr));
    // The shader discards alpha below the cutoff, so -1 lets every ordinary alpha through.
    // Alpha-tested items without a _Cutoff property use 0.5.
    float cutoff = -1.0f;
    if (item.blend.alphaTest)
        cutoff = m && m->HasProperty("_Cutoff") ? m->GetFloat("_Cutoff") : 0.5f;
    glUniform1f(program_.Uniform("uCutoff"), cutoff);
    // Particles and ribbons face the camera and carry no normals: they glow as coloured.
    const bool unlit = dynamic || mesh.normals.size() != mesh.vertices.size() ||
                       (m && (m->shader.find("Unlit") != std::string::npos ||
                              m->shader.find("Particle") != std::string::npos));
    glUniform1i(program_.Uniform("uLit"), unlit ? 0 : 1);
    glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling: a
    // scale of (2, 1, 1) gives (0.5, 1, 1). The shader restores their length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(program_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    ApplyBlend(item.blend);
    // Streamed geometry is drawn from both sides, so its winding does not matter.
    if (dynamic) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // A mirrored transform turns the winding over.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
    glBindVertexArray(gpu.vao);
    // With an index buffer bound in the vertex array, the last argument is an offset in bytes:
    // start 30 means 120.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(start) * sizeof(uint32_t)));
}

}  // namespace engine::backend
