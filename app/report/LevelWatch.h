#pragma once
// What one level of a bot run took and cost, watched after every frame from the battle manager
// and the player record: how long each tower's clock ran and the diamonds gained and paid.
#include <vector>

namespace gapshot::report {

struct LevelSeen {
    std::vector<float> towerSeconds;  // clock time each tower of the level used, by tower index
    int earned = 0;                   // diamonds gained (rewards, the wheel, chests, videos)
    int spent = 0;                    // diamonds paid (upgrades, unlocks)
};

class LevelWatch {
  public:
    // Call after every frame of the run.
    void AfterFrame();
    // What was seen since the last call, and a fresh start.
    LevelSeen Take();

  private:
    LevelSeen seen_;
    bool started_ = false;
    int level_ = 0;
    int tower_ = 0;
    float clock_ = 0;
    int diamonds_ = 0;
};

}  // namespace gapshot::report
