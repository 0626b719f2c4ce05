/*
 * Turns the object each frame, scaled by frame time so that frame rate does not change the speed.
 */
#include "game/ui/ModelSpin.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ModelSpin::Update() {
    transform()->Rotate(engine::Vec3(0, speed * engine::Time::deltaTime(), 0));
}
