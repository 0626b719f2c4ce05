/*
 * Looks up the main camera anew each frame; without one, the rotation stays unchanged.
 */
#include "game/battle/LookAtCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void LookAtCamera::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    transform()->LookAt(cam->transform()->position());
}
