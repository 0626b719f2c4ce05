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

// One frame's look at the battle and the player.
struct BattleSample {
    int level = 0;
    int tower = 0;        // index of the tower fought or travelled to
    float clock = 0;      // the tower clock
    float allowance = 0;  // what that clock was set to for this tower
    int diamonds = 0;
};

class LevelWatch {
  public:
    // Call after every frame of the run.
    void AfterFrame();
    // The same from a sample taken elsewhere.
    void Observe(const BattleSample& now);
    // What was seen since the last call, and a fresh start.
    LevelSeen Take();

  private:
    LevelSeen seen_;
    bool started_ = false;
    BattleSample last_;
};

}  // namespace gapshot::report
