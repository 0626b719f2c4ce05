/*
 * Parks the main camera at one fixed far point and later restores it, using that point itself as
 * the mark that nothing has moved the camera in between.
 */
#include "game/shop/CameraAway.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
const engine::Vec3 kAway{-10000, -10000, -10000};
}

engine::Vec3 CameraAway::Leave() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return engine::Vec3(0);
    const engine::Vec3 was = cam->transform()->localPosition();
    cam->transform()->setLocalPosition(kAway);
    return was;
}

void CameraAway::Return(const engine::Vec3& position) {
    engine::Camera* cam = engine::Camera::main();
    if (cam && cam->transform()->localPosition() == kAway)
        cam->transform()->setLocalPosition(position);
}
