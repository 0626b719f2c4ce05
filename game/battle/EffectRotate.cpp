/*
 * Turns the object about z by speed times frame time, whatever the frame rate.
 */
#include "game/battle/EffectRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void EffectRotate::Update() { transform()->Rotate({0, 0, speed * engine::Time::deltaTime()}); }
