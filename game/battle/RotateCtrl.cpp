/*
 * Advances one ring's turn per frame: Rotate updates the speed, moves between speeding up, holding
 * and slowing down, then turns the transform by the resulting step.
 */
#include "game/battle/RotateCtrl.h"

RotateCtrl::RotateCtrl(std::shared_ptr<const Script::Data::Config::AiConfig> config)
    : aiConfig(std::move(config)), random(engine::Random::Shared().Next()) {}

void RotateCtrl::Rotate(engine::Transform& transform, float deltaTime) {
    if (!aiConfig) return;
    const auto maxSpeed = static_cast<float>(aiConfig->MaxSpeed());

    speedLastTimeTotal += deltaTime;
    float a = angleSpeed + static_cast<float>(aiConfig->SpeedAcceleration()) * deltaTime *
                               static_cast<float>(speedStatus);
    angleSpeed = a;

    if (speedLastTimeMax > 0) {
        if (speedLastTimeTotal < speedLastTimeMax) {
            a = angleSpeed = maxSpeed;
        } else {
            // Status -1 is set before the full-speed test below, which would otherwise start a new
            // hold in the same frame.
            speedLastTimeMax = speedLastTimeTotal = 0;
            speedStatus = -1;
        }
    }

    if (speedStatus == 1 && a >= maxSpeed && speedLastTimeMax <= 0) {
        // The clock has also been running while the ring sped up, so it restarts here with the
        // hold.
        speedLastTimeTotal = 0;
        speedLastTimeMax = aiConfig->RandomSpeedDurationMillSeconds(random);
        // A hold of no length would never run, and the ring would speed up without end.
        if (speedLastTimeMax <= 0) speedStatus = -1;
    }

    if (angleSpeed <= 0) {
        speedStatus = 1;
        if (aiConfig->NeedBack(random)) direc = -direc;
    }

    const float angle = transform.localEulerAngles().y +
                        speedExt * angleSpeed * deltaTime * static_cast<float>(direc);
    transform.setLocalEulerAngles(engine::Vec3(0, angle, 0));
}
