#pragma once
// One rotation behaviour of a guard ring, as stored in table "Ai".
#include <string>

#include "engine/db/Table.h"

namespace Script::Data::Config {

struct Ai {
    int ID = 0;
    int MaxSpeed = 0;              // degrees per second
    int SpeedAcceleration = 0;     // degrees per second per second
    std::string MaxSpeedDuration;  // "min,max" milliseconds of a hold at top speed
    int isBack = 0;
    std::string Static;  // "min,max", kept for the data's sake

    static const engine::db::Table<Ai>& DbTable();
};

}  // namespace Script::Data::Config
