/*
 * Shakes the main camera's position with a tween, or does nothing without a main camera.
 */
#include "game/battle/CameraShake.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/framework/AccessPrefs.h"

namespace CameraShake {

void ShakeMain(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // Read once per call, so a shake already running keeps its strength.
    const bool calm = AccessPrefs::IsOn(AccessPrefs::Option::CalmEffects);
    engine::TweenShakePosition(cam->transform(), duration, calm ? 0.0f : strength, vibrato,
                               randomness, false, fadeOut);
}

}  // namespace CameraShake
