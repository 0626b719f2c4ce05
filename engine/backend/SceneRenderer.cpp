#include "engine/backend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextMesh.h"

namespace engine::backend {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uCoverage;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform float uCutoff;
uniform vec3 uCamera;
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = uColor * vColor * t;
    if (c.a < uCutoff) discard;
    if (uLit != 0) {
        float len = length(vNormal);
        vec3 n = len > 0.0 ? vNormal / len : vec3(0.0);
        float diffuse = len > 0.0 ? max(dot(n, -uLightDirection), 0.0) : 1.0;
        vec3 light = uAmbient + uLightColor * diffuse;
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPosition[i] - vWorld;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 1e-4), 0.0, 1.0);
            float facing = len > 0.0 ? max(dot(n, toLight / max(d, 1e-4)), 0.0) : 1.0;
            light += uPointColor[i] * fall * fall * facing;
        }
        c.rgb *= light;
    }
    if (uFogMode != 0) {
        float d = distance(vWorld, uCamera);
        float keep = 1.0;
        if (uFogMode == 1) {
            keep = uFogParams.z > uFogParams.y ? (uFogParams.z - d) / (uFogParams.z - uFogParams.y) : 1.0;
        } else if (uFogMode == 2) {
            keep = exp(-uFogParams.x * d);
        } else {
            keep = exp(-(uFogParams.x * d) * (uFogParams.x * d));
        }
        c.rgb = mix(uFogColor.rgb, c.rgb, clamp(keep, 0.0, 1.0));
    }
    fragColor = c;
}
)";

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

// A fan whose centre is dark and whose rim fades out, on XZ.
std::shared_ptr<Mesh> MakeDisc() {
    auto m = std::make_shared<Mesh>("BlobShadow");
    constexpr int kSegments = 24;
    m->vertices.push_back(Vec3(0));
    m->colors.push_back(Color(0, 0, 0, 0.45f));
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

const Light* SunLight() {
    for (const Light* l : Light::allLights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

constexpr int kMaxPointLights = 4;

}  // namespace

SceneRenderer::SceneRenderer(TextureCache& textures, MeshCache& meshes, GlyphAtlas& atlas)
    : textures_(textures), meshes_(meshes), atlas_(atlas) {}

bool SceneRenderer::Init(std::string* error) {
    disc_ = MakeDisc();
    return program_.Build(kVertex, kFragment, error);
}

void SceneRenderer::Render(const RenderTarget& screen) {
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Preview cameras first: the interface shows their pictures in this very frame.
    for (int pass = 0; pass < 2; ++pass) {
        for (Camera* cam : cameras) {
            const bool toTexture = cam->targetTexture != nullptr;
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
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawCamera(const Camera& camera, const DrawList& list, int targetWidth,
                               int targetHeight) {
    const Rect& r = list.pixelRect;
    const int x = std::clamp(static_cast<int>(std::lround(r.x)), 0, targetWidth);
    const int y = std::clamp(static_cast<int>(std::lround(r.y)), 0, targetHeight);
    const int w = std::clamp(static_cast<int>(std::lround(r.width)), 0, targetWidth - x);
    const int h = std::clamp(static_cast<int>(std::lround(r.height)), 0, targetHeight - y);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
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

    viewProjection_ = list.projection * list.view;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection_));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glUniform1i(program_.Uniform("uCoverage"), 0);
    const Light* sun = SunLight();
    const Vec3 dir = sun ? glm::normalize(sun->direction()) : Vec3(0, -1, 0);
    const Color lc = sun ? sun->color : Color::Black();
    const float li = sun ? sun->intensity : 0.0f;
    glUniform3f(program_.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
    glUniform3f(program_.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    const Color amb = RenderSettings::ambientLight();
    const float ai = RenderSettings::ambientIntensity();
    glUniform3f(program_.Uniform("uAmbient"), amb.r * ai, amb.g * ai, amb.b * ai);
    // Effects' point lights (spot lights count as point lights here), the first few.
    float pointPos[kMaxPointLights * 3] = {}, pointColor[kMaxPointLights * 3] = {};
    float pointRange[kMaxPointLights] = {};
    int points = 0;
    for (const Light* l : Light::allLights()) {
        if (l->type == LightType::Directional || points == kMaxPointLights) continue;
        const Vec3 p = l->transform()->position();
        for (int k = 0; k < 3; ++k)
            pointPos[points * 3 + k] = p[k];
        pointColor[points * 3 + 0] = l->color.r * l->intensity;
        pointColor[points * 3 + 1] = l->color.g * l->intensity;
        pointColor[points * 3 + 2] = l->color.b * l->intensity;
        pointRange[points] = l->range;
        ++points;
    }
    glUniform1i(program_.Uniform("uPointCount"), points);
    glUniform3fv(program_.Uniform("uPointPosition[0]"), kMaxPointLights, pointPos);
    glUniform3fv(program_.Uniform("uPointColor[0]"), kMaxPointLights, pointColor);
    glUniform1fv(program_.Uniform("uPointRange[0]"), kMaxPointLights, pointRange);
    glUniform3f(program_.Uniform("uCamera"), list.cameraPosition.x, list.cameraPosition.y,
                list.cameraPosition.z);
    const Color fc = RenderSettings::fogColor();
    glUniform1i(program_.Uniform("uFogMode"),
                RenderSettings::fog() ? static_cast<int>(RenderSettings::fogMode()) : 0);
    glUniform4f(program_.Uniform("uFogColor"), fc.r, fc.g, fc.b, fc.a);
    glUniform3f(program_.Uniform("uFogParams"), RenderSettings::fogDensity(),
                RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);

    auto isDynamic = [&](const Mesh* m) {
        return std::any_of(list.dynamicMeshes.begin(), list.dynamicMeshes.end(),
                           [m](const MeshPtr& d) { return d.get() == m; });
    };
    bool shadowsDrawn = false;
    for (const engine::DrawItem& item : list.items) {
        if (!item.mesh) continue;
        if (item.blend.transparent() && !shadowsDrawn) {
            DrawShadows(list);
            shadowsDrawn = true;
        }
        DrawItem(list, item, isDynamic(item.mesh));
    }
    if (!shadowsDrawn) DrawShadows(list);
    DrawWorldTexts(camera, h);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::ApplyBlend(const BlendState& b) {
    if (b.srcBlend == 1 && b.dstBlend == 0) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(Factor(b.srcBlend), Factor(b.dstBlend), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(b.zWrite ? GL_TRUE : GL_FALSE);
}

void SceneRenderer::DrawItem(const DrawList&, const engine::DrawItem& item, bool dynamic) {
    const Mesh& mesh = *item.mesh;
    const GpuMesh& gpu = dynamic ? meshes_.Stream(mesh) : meshes_.Get(mesh);
    if (gpu.indexCount == 0) return;
    const SubMesh sub = mesh.GetSubMesh(item.submesh);
    const int start = std::clamp(sub.indexStart, 0, gpu.indexCount);
    const int count = std::clamp(sub.indexCount, 0, gpu.indexCount - start);
    if (count <= 0) return;

    const Material* m = item.material;
    const Color c = m ? m->color : Color::White();
    glUniform4f(program_.Uniform("uColor"), c.r, c.g, c.b, c.a);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m ? m->mainTexture : nullptr));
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
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(program_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    ApplyBlend(item.blend);
    if (dynamic) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // A mirrored transform turns the winding over.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
        glCullFace(GL_BACK);
    }
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(start) * sizeof(uint32_t)));
}

void SceneRenderer::DrawShadows(const DrawList& list) {
    const GpuMesh& gpu = meshes_.Get(*disc_);
    glUniform4f(program_.Uniform("uColor"), 1, 1, 1, 1);
    glUniform1i(program_.Uniform("uLit"), 0);
    glUniform1f(program_.Uniform("uCutoff"), -1.0f);
    glBindTexture(GL_TEXTURE_2D, textures_.white());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    glBindVertexArray(gpu.vao);
    const glm::mat3 identity(1.0f);
    glUniformMatrix3fv(program_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(identity));
    const Renderer* last = nullptr;
    for (const engine::DrawItem& item : list.items) {
        const Renderer* r = item.renderer;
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
        const float fade = std::clamp(1.0f - height / (4.0f * radius + 2.0f), 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        glUniform4f(program_.Uniform("uColor"), 1, 1, 1, fade);
        Mat4 model(1.0f);
        model = glm::translate(model, Vec3(b.center.x, 0.01f, b.center.z));
        model = glm::scale(model, Vec3(radius * 1.1f, 1.0f, radius * 1.1f));
        glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawWorldTexts(const Camera& camera, int viewportHeight) {
    std::vector<TextMesh*> texts;
    for (GameObject* root : Engine::Get().Roots())
        for (TextMesh* t : root->GetComponentsInChildren<TextMesh>(false))
            if (t->enabled() && !t->text.empty()) texts.push_back(t);
    if (texts.empty()) return;
    glUniform1i(program_.Uniform("uCoverage"), 1);
    glUniform1i(program_.Uniform("uLit"), 0);
    glUniform1f(program_.Uniform("uCutoff"), 0.0f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const TextMesh* t : texts) {
        const int layer = std::clamp(t->gameObject()->layer(), 0, 31);
        if (!((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u)) continue;
        if (!DrawWorldText(*t, viewportHeight)) DrawWorldText(*t, viewportHeight);
    }
    glUniform1i(program_.Uniform("uCoverage"), 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool SceneRenderer::DrawWorldText(const TextMesh& text, int viewportHeight) {
    const TextLayout layout = text.Layout();
    if (layout.glyphs.empty()) return true;
    const Mat4 model =
        text.transform()->localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(text.unitsPerPixel()));
    // Rasterise near the size a line covers on screen (in steps, so the atlas stays small).
    const Vec4 c0 = viewProjection_ * model * Vec4(0, 0, 0, 1);
    const Vec4 c1 = viewProjection_ * model * Vec4(0, static_cast<float>(text.fontSize), 0, 1);
    float onScreen = 32.0f;
    if (c0.w > 1e-4f && c1.w > 1e-4f)
        onScreen = std::fabs(c1.y / c1.w - c0.y / c0.w) * 0.5f * viewportHeight;
    const float raster = std::clamp(std::round(onScreen / 4.0f) * 4.0f, 8.0f, 96.0f);

    const int generation = atlas_.generation();
    textMesh_.Clear();
    for (const PlacedGlyph& pg : layout.glyphs) {
        if (!pg.face) continue;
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
    if (atlas_.generation() != generation) return false;
    if (textMesh_.triangles.empty()) return true;
    const GpuMesh& gpu = meshes_.Stream(textMesh_);
    glUniform4f(program_.Uniform("uColor"), 1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glUniformMatrix4fv(program_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    return true;
}

}  // namespace engine::backend
