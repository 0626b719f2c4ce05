#include "app/report/LevelWatch.h"

#include <utility>

#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"

namespace gapshot::report {

void LevelWatch::AfterFrame() {
    const int diamonds = Script::Data::DataManager::Instance().User().diamaond;
    GameAllManager* manager = GameAllManager::Current();
    if (!manager) return;
    const bool sameTower = started_ && manager->gameLevel == level_ && manager->idx == tower_;
    // The tower clock only ever runs down; a jump up is a new tower or a revive's extra time.
    if (sameTower && manager->towerTime < clock_) {
        auto& used = seen_.towerSeconds;
        if (used.size() <= static_cast<size_t>(tower_))
            used.resize(static_cast<size_t>(tower_) + 1);
        used[static_cast<size_t>(tower_)] += clock_ - manager->towerTime;
    }
    if (started_) {
        if (diamonds > diamonds_) seen_.earned += diamonds - diamonds_;
        if (diamonds < diamonds_) seen_.spent += diamonds_ - diamonds;
    }
    started_ = true;
    level_ = manager->gameLevel;
    tower_ = manager->idx;
    clock_ = manager->towerTime;
    diamonds_ = diamonds;
}

LevelSeen LevelWatch::Take() { return std::exchange(seen_, LevelSeen{}); }

}  // namespace gapshot::report
