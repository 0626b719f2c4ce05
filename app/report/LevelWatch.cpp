#include "app/report/LevelWatch.h"

#include <utility>

#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"

namespace gapshot::report {

void LevelWatch::AfterFrame() {
    GameAllManager* manager = GameAllManager::Current();
    if (!manager) return;
    Observe({manager->gameLevel, manager->idx, manager->towerTime, manager->towerMaxTime,
             Script::Data::DataManager::Instance().User().diamaond});
}

void LevelWatch::Observe(const BattleSample& now) {
    // The tower clock only ever runs down while a tower is fought. The next tower's index comes
    // before its clock is set, and that setting may be below what the last tower left, so a
    // fall only counts while the allowance stays the one the tower started with; a jump up is a
    // new tower or a revive's extra time.
    const bool sameTower = started_ && now.level == last_.level && now.tower == last_.tower &&
                           now.allowance == last_.allowance;
    if (sameTower && now.clock < last_.clock) {
        auto& used = seen_.towerSeconds;
        const auto index = static_cast<size_t>(now.tower);
        if (used.size() <= index) used.resize(index + 1);
        used[index] += last_.clock - now.clock;
    }
    if (started_) {
        if (now.diamonds > last_.diamonds) seen_.earned += now.diamonds - last_.diamonds;
        if (now.diamonds < last_.diamonds) seen_.spent += last_.diamonds - now.diamonds;
    }
    started_ = true;
    last_ = now;
}

LevelSeen LevelWatch::Take() { return std::exchange(seen_, LevelSeen{}); }

}  // namespace gapshot::report
