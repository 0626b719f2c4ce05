#pragma once
// The player's best result on one level, table "userLevelData".
#include "engine/db/Table.h"

namespace Script::Data {

struct UserLevelData {
    int level = 0;
    int minTime = 0;  // whole seconds; 0 while not won
    int stars = 0;

    static const engine::db::Table<UserLevelData>& DbTable();
};

}  // namespace Script::Data
