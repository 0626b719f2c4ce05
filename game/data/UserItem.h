#pragma once
// What the player holds of one gun or drone, table "userItem".
#include "engine/db/Table.h"

namespace Script::Data {

struct UserItem {
    int id = 0;
    int itemType = 0;
    int unlockStage = 0;
    int itemLevel = 0;  // 0 while locked

    static const engine::db::Table<UserItem>& DbTable();
};

}  // namespace Script::Data
