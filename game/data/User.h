#pragma once
// The player's one profile row, table "user".
#include <optional>
#include <string>

#include "engine/db/Table.h"

namespace Script::Data {

struct User {
    int uid = 1;
    int id = 1;
    int chapter = 1;
    int diamaond = 0;
    int adsCost = 0;
    int cannonLevel = 1;
    int soundOn = 1;
    int shakeOn = 1;
    int gunNowId = 1;
    int pet1NowId = 0;
    int pet2NowId = 0;
    int vedioCount = 0;
    int pet1Count = 0;
    int pet2Count = 0;
    std::optional<std::string> gunLevels;  // stored only; NULL in a new profile
    int starsTotal = 0;
    int starsNow = 0;
    int guideStep = 0;

    static const engine::db::Table<User>& DbTable();
};

}  // namespace Script::Data
