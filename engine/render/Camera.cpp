/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * World and viewport points meet in camera space, using the aspect, the field of view or the
 * orthographic size; viewport and screen points differ only by the pixel rectangle. The screen
 * conversions are built from the viewport ones, so a change to the projection belongs in
 * WorldToViewportPoint, ViewportToCamera and projectionMatrix together.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/EnabledInstances.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
using Enabled = EnabledInstances<Camera>;
}  // namespace

void Camera::OnEnable() { Enabled::Add(this); }

void Camera::OnDisable() { Enabled::Remove(this); }

// Looks through the cameras in list order and ignores depth, so with several tagged cameras the
// first in the list wins.
Camera* Camera::main() {
    for (const Ref<Camera>& r : Enabled::List()) {
        Camera* c = r.get();
        if (c && c->isActiveAndEnabled() && c->gameObject()->tag() == "MainCamera") return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& r : Enabled::List())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // The sort must be stable, so that cameras of equal depth keep their order in the list.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Vec2 Camera::TargetSize() const {
    if (targetTexture) return Vec2(targetTexture->width, targetTexture->height);
    return Vec2(Screen::width(), Screen::height());
}

// The edges are clamped rather than the size, so a rect partly outside the target loses only that
// part: x -0.25 with width 0.5 covers 0 to 0.25, or 200 pixels of an 800 pixel target.
Rect Camera::pixelRect() const {
    const Vec2 s = TargetSize();
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect{x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

// Adding one half rounds to the nearest pixel, as the cast alone would cut the fraction off.
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

// An override of 0 or less counts as unset. An area without height gives 1, avoiding a division by
// zero.
float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Built from position and rotation only, so scale on the object or its parents does not stretch
// the view.
Mat4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    if (!t) return Mat4(1.0f);
    return glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * mathf::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

// With a 90 degree field of view and aspect 1, the camera-space point (2, 0, 4) gives x 2 / 4 =
// 0.5, which is 0.75 in the viewport. The returned z is the true distance, negative behind the
// camera, so callers should check it before using x and y.
Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec3 c = Vec3(worldToCameraMatrix() * Vec4(world, 1.0f));
    const float a = aspect();
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(c.x / (orthographicSize * a), c.y / orthographicSize);
    } else {
        const float t = std::tan(fieldOfView * mathf::kDeg2Rad * 0.5f);
        // A point on the camera plane has no screen position; keep the result finite.
        const float z = std::fabs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
        ndc = Vec2(c.x / (z * t * a), c.y / (z * t));
    }
    return Vec3((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, c.z);
}

// Undoes the projection above: viewport x 0.75 at distance 4 becomes 0.5 * 4 = 2 again. In
// perspective the result scales with z, so a z of 0 always gives the camera's own position.
Vec3 Camera::ViewportToCamera(const Vec3& v) const {
    const Vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
    const float a = aspect();
    if (orthographic) return Vec3(ndc.x * orthographicSize * a, ndc.y * orthographicSize, v.z);
    const float t = std::tan(fieldOfView * mathf::kDeg2Rad * 0.5f);
    return Vec3(ndc.x * v.z * t * a, ndc.y * v.z * t, v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    return Vec3(cameraToWorldMatrix() * Vec4(ViewportToCamera(viewport), 1.0f));
}

// An area without width or height maps to 0 on that axis instead of dividing by zero.
Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const Rect r = pixelRect();
    return Vec3(r.width > 0 ? (s.x - r.x) / r.width : 0.0f,
                r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    const Rect r = pixelRect();
    return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Taking one point on each clip plane works for both projections: perspective rays spread out from
// the camera, orthographic ones run parallel. The z of the argument is ignored.
Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    const Vec3 nearPoint = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, nearClipPlane));
    const Vec3 farPoint = ViewportToWorldPoint(Vec3(viewport.x, viewport.y, farClipPlane));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
