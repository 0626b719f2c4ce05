#pragma once
// One flying bullet or laser ball of the cannon: it decides what a strike means.
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "game/battle/OBTYPE.h"

class Bullets : public engine::ComponentOf<Bullets, ObjectDataBase> {
  public:
    Bullets() { objectMode = OBTYPE::BULLET; }

    engine::Vec3 startPos;
    bool reset = true;
    bool isEnergy = false;
    float attackValue = 1;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void startFire(float bulletSpeed);
    bool isSafe() const;
    void Reset();
};
