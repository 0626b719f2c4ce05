#pragma once
// A view of the scene. Left-handed: the camera looks along its +Z, +Y is up, +X is right.
// Screen points are in pixels from the bottom-left corner of the screen (or of the target
// texture), with z the distance in front of the camera in world units; viewport points run from
// (0, 0) to (1, 1) over the camera's rect.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    // Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn.
    int cullingMask = -1;
    // Where it draws; null for the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Part of the target it covers, normalised.
    Rect rect{0, 0, 1, 1};

    // The first enabled, active camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled, active cameras in drawing order (by depth, then by enabling order).
    static std::vector<Camera*> allCameras();

    // Width over height of the covered area, unless set.
    float aspect() const;
    void setAspect(float a) { aspectOverride_ = a; }
    void ResetAspect() { aspectOverride_ = 0; }
    // The covered area in target pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    // Maps camera space to OpenGL clip space (z from -1 at the near plane to 1 at the far).
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Camera-space point at viewport (x, y) and distance z.
    Vec3 ViewportToCamera(const Vec3& viewport) const;
    Vec2 TargetSize() const;

    float aspectOverride_ = 0;
};

}  // namespace engine
