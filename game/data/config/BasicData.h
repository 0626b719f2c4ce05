#pragma once
// One gun or drone, as stored in table "BasicData".
#include <string>

#include "engine/db/Table.h"

namespace Script::Data::Config {

struct BasicData {
    int id = 0;
    std::string name;  // text key
    int itemType = 0;  // 1 gun, 2 armed drone, 3 bombing drone
    int baseAttack = 0;
    int coefficient = 0;
    int stageUnlock = 0;
    int videoUnlock = 0;
    int starUnlock = 0;
    int mode = 0;
    int shopModel = 0;
    int icon = 0;
    int bullet = 0;
    int skillIcon = 0;
    int skillEffect = 0;
    std::string baseTxt;  // text key
    int needEnergy = 0;
    std::string skillTxt1;  // text key

    // Damage at item level `level` (1 for a fresh item).
    int AttackAt(int level) const { return baseAttack + coefficient * (level - 1); }

    static const engine::db::Table<BasicData>& DbTable();
};

}  // namespace Script::Data::Config
