#pragma once
// A ring's speed pattern: speed up to full speed, hold it for a random time, slow to a stop,
// perhaps turn back, and start again. Each ring draws from a source of its own, seeded from the
// shared one when the ring is set turning, so what other rings (or anything else) draw later
// does not change its course.
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/data/config/AiConfig.h"

class RotateCtrl {
  public:
    explicit RotateCtrl(std::shared_ptr<const Script::Data::Config::AiConfig> config);

    std::shared_ptr<const Script::Data::Config::AiConfig> aiConfig;
    float angleSpeed = 0;
    int speedStatus = 1;
    int direc = 1;
    float speedLastTimeMax = 0;
    float speedLastTimeTotal = 0;
    float speedExt = 1;
    engine::RandomStream random;

    void Rotate(engine::Transform& transform, float deltaTime);
};
