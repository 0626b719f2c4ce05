#pragma once
// The damaged looks of one floor model, as stored in table "TowerModelBroken".
#include "engine/db/Table.h"

namespace Script::Data::Config {

struct TowerModelBroken {
    int Model = 0;
    int ModelBroken1 = 0;  // mesh below two thirds of the floor's health
    int ModelBroken2 = 0;  // mesh below one third

    static const engine::db::Table<TowerModelBroken>& DbTable();
};

}  // namespace Script::Data::Config
