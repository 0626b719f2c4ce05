#pragma once
// The rules of a level number, in one place: which chapter of the level design it plays,
// which environment it stands in, how long each tower may take, how many stars a time earns,
// what clearing a tower or the level pays, and the boss rule (every fifth).
#include <vector>

namespace Script::Data {

class LevelRules {
  public:
    // Levels from here on replay chapters 50-299 with fixed allowances.
    static constexpr int kEndlessFrom = 300;

    // Every fifth level (and every fifth chapter) is a boss level.
    static bool IsBoss(int levelOrChapter);
    // Place of a level in its run of five, 0-4; the boss level is 4.
    static int PlaceInFive(int level);
    // Chapter of a level: itself up to 300, then 50 + (L - 300) mod 250.
    static int ChapterOfLevel(int level);
    // Environment template number 1-8 of a level.
    static int EnvironmentOfLevel(int level);
    // Time allowance of tower `towerIndex` of level `level` whose own needTime is `needTime`.
    static float TowerAllowance(int level, int towerIndex, int needTime);

    // Stars for a level time over the towers of the level: three at or under the sum of their
    // three-star times, one over the sum of their two-star times, two between.
    static int StarsForTime(const std::vector<int>& towers, int time);
    // The sum of the three-star times of the towers (unknown towers count nothing).
    static int ThreeStarTime(const std::vector<int>& towers);

    // Diamonds for clearing a tower that is not the level's last.
    static int TowerClearDiamonds(int level);
    // Diamonds for winning a level, by the level that comes next.
    static int LevelWinDiamonds(int nextLevel);
    // The finish panel's reward before the wheel: 5 per tower and 5, doubled on a boss level.
    static int FinishRewardBase(int level, int towerCount);
};

}  // namespace Script::Data
