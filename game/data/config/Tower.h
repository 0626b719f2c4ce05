#pragma once
// One tower of a level, as stored in table "tower". The text columns hold the ring and shield
// layouts that TowerConfig parses.
#include <string>

#include "engine/db/Table.h"

namespace Script::Data::Config {

struct Tower {
    int id = 0;
    int chapter = 0;
    std::string soldiers;
    std::string typeAi;
    int floorCounts = 0;
    int floorHp = 0;
    int needTime = 0;
    std::string type2Model;
    std::string type2Pos;
    std::string type2Ai;
    std::string type2Speed;
    std::string type3Model;
    std::string type3Pos;
    std::string type3Speed;
    int star2Time = 0;
    int star3Time = 0;

    static const engine::db::Table<Tower>& DbTable();
};

}  // namespace Script::Data::Config
