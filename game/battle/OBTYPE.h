#pragma once
// What a bullet struck, and the one base every strikable component shares.
#include "engine/core/Component.h"

enum class OBTYPE : int {
    BULLET = 0,
    TOWERFLOOR = 1,
    GUARD = 2,
    TOWERFINAL = 3,
    FLOOR = 4,
    GROUND = 5,
};

// Base of BlockObject, TowerBuilder, TowerFloorData and Bullets. A strike reads the kind from the
// nearest ObjectDataBase at or above the struck collider. Set per template in the prefab files.
class ObjectDataBase : public engine::ComponentOf<ObjectDataBase> {
  public:
    OBTYPE objectMode = OBTYPE::GROUND;
};
