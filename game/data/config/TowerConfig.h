#pragma once
// A parsed tower: the "tower" row with its rings of blocks and its shields laid out.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/db/Status.h"
#include "game/data/config/SoldierConfig.h"
#include "game/data/config/Tower.h"

namespace Script::Data::Config {

class TowerConfig {
  public:
    // Finds a behaviour by id; null when no "Ai" row has it.
    using AiLookup = std::function<std::shared_ptr<const AiConfig>(int id)>;

    // Reads the layouts. The four known layout slips are logged and skip the rest of their
    // list; every other fault of the row (a number that does not parse, an unknown Ai id, a
    // list shorter than the models it places, more than three shield groups) fails the build.
    static engine::db::Result<std::shared_ptr<TowerConfig>> Build(const Tower& row,
                                                                  const AiLookup& findAi);

    int Id() const { return row.id; }
    int Chapter() const { return row.chapter; }
    int floorCounts() const { return row.floorCounts; }
    int floorHp() const { return row.floorHp; }
    int needTime() const { return row.needTime; }
    int star2Time() const { return row.star2Time; }
    int star3Time() const { return row.star3Time; }
    const SoldierConfig* FirstSoldierConfig() const { return Get(firstSoldierConfig); }
    const SoldierConfig* SecondSoldierConfig() const { return Get(secondSoldierConfig); }
    const SoldierConfig* ThirdSoldierConfig() const { return Get(thirdSoldierConfig); }

    Tower row;
    std::optional<SoldierConfig> firstSoldierConfig;
    std::optional<SoldierConfig> secondSoldierConfig;
    std::optional<SoldierConfig> thirdSoldierConfig;
    // Absent, or one list per ring group: 0 outer, 1 middle, 2 inner.
    std::optional<std::array<std::vector<SoldierConfig>, 3>> type2SoldierConfig;
    std::optional<std::vector<SoldierConfig>> type3SoldierConfig;

  private:
    static const SoldierConfig* Get(const std::optional<SoldierConfig>& s) {
        return s ? &*s : nullptr;
    }
};

}  // namespace Script::Data::Config
