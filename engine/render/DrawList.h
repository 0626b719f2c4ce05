#pragma once
// What one camera draws this frame, worked out headless so the window backend only uploads
// meshes and issues draws: every visible renderer's mesh with its materials, and camera-facing
// geometry made for particles, lines and trails. Items come sorted: opaque queues first, front
// to back; then transparent ones, back to front.
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MaterialBlend.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;
class ParticleSystem;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;  // null: the backend's plain white
    Mat4 model{1.0f};
    BlendState blend;
    float distance = 0;  // from the camera to the item's centre
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    const Renderer* renderer = nullptr;  // null for particles
};

class DrawList {
  public:
    static DrawList Build(const Camera& camera);

    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0};
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    std::shared_ptr<RenderTexture> target;
    std::vector<DrawItem> items;
    // Geometry made for this frame; items point into it.
    std::vector<std::shared_ptr<Mesh>> dynamicMeshes;
};

// A flat strip through `points`, turned to face `viewer`; widths and colours per point.
MeshPtr BuildRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths,
                    const std::vector<Color>& colors, const Vec3& viewer, bool loop = false);
// The particles of a system in world space: camera-facing quads, or its mesh per particle.
MeshPtr BuildParticleMesh(const ParticleSystem& ps, const Vec3& cameraRight, const Vec3& cameraUp,
                          const Vec3& cameraForward);

}  // namespace engine
