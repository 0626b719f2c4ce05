#pragma once
// Turns the design parameters into the rows of config.db and checks them.
#include <string>
#include <vector>

#include "game/data/config/Ai.h"
#include "game/data/config/BasicData.h"
#include "game/data/config/Tower.h"
#include "game/data/config/TowerModelBroken.h"
#include "game/data/config/UpgradeConsumption.h"
#include "tools/configdb/Design.h"

namespace configdb {

// What the builder expects of one level, for designers and for the level checker.
struct LevelSummary {
    int level = 0;
    bool boss = false;
    int towers = 0;
    int refGunLevel = 0;  // the reference player's cannon level when starting the level
    int refDamage = 0;
    int diamondsAfter = 0;  // the reference player's diamonds after the level and upgrades
    std::vector<int> floors, floorHp, rings, needTime;
    std::vector<double> refSeconds;  // the reference player's time on each tower
};

struct Content {
    std::vector<Script::Data::Config::Ai> ais;
    std::vector<Script::Data::Config::Tower> towers;
    std::vector<Script::Data::Config::BasicData> items;
    std::vector<Script::Data::Config::TowerModelBroken> models;
    std::vector<Script::Data::Config::UpgradeConsumption> prices;
    std::vector<LevelSummary> levels;
};

Content Generate(const Design& design);
// Every rule the content must keep; empty when it keeps them all.
std::vector<std::string> Validate(const Design& design, const Content& content);

}  // namespace configdb
