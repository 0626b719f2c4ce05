/*
 * Turns a level number into its chapter, environment, time limits and payouts by plain arithmetic,
 * with no state of its own. The boss test is the shared piece: environment, fixed allowances and
 * diamond rewards all branch on it. Only the two star-time methods look outside, summing the times
 * of a level's towers from DataManager, so the configuration has to be available before they are
 * called.
 */
#include "game/data/LevelRules.h"

#include "game/data/DataManager.h"

namespace Script::Data {

namespace {

constexpr int kBossEvery = 5;
constexpr int kEndlessFirstChapter = 50;
constexpr int kEndlessChapters = 250;
constexpr float kBossAllowance = 45;
constexpr float kEndlessAllowance = 55;

}  // namespace

bool LevelRules::IsBoss(int levelOrChapter) { return levelOrChapter % kBossEvery == 0; }

// Shifts the remainder so that the boss level closes its run: 1 gives 0, 4 gives 3, 5 gives 4 and
// 6 starts again at 0.
int LevelRules::PlaceInFive(int level) {
    const int r = level % kBossEvery;
    return r != 0 ? r - 1 : kBossEvery - 1;
}

int LevelRules::ChapterOfLevel(int level) {
    if (level <= kEndlessFrom) return level;
    // Level 301 gives 1 + 50 = 51, level 549 gives 249 + 50 = 299, and level 550 wraps to chapter
    // 50.
    return (level - kEndlessFrom) % kEndlessChapters + kEndlessFirstChapter;
}

// Boss levels take 7 or 8 by parity before anything else is considered. The rest start from
// divisibility by three and even levels move up by three: 1 gives 1, 3 gives 3, 2 gives 2 + 3 = 5
// and 6 gives 3 + 3 = 6.
int LevelRules::EnvironmentOfLevel(int level) {
    const bool even = level % 2 == 0;
    if (IsBoss(level)) return even ? 8 : 7;
    int n = level % 3 == 0 ? 3 : (even ? 2 : 1);
    if (even) n += 3;
    return n;
}

// At level 300 the first tower gets the boss allowance of 45 while later towers still use their
// needTime; at 301 every tower gets 55.
float LevelRules::TowerAllowance(int level, int towerIndex, int needTime) {
    // The first tower of a level switches to the fixed allowances one level earlier (at 300)
    // than the towers reached by travelling.
    const bool endless = towerIndex == 0 ? level >= kEndlessFrom : level > kEndlessFrom;
    if (!endless) return static_cast<float>(needTime);
    return IsBoss(level) ? kBossAllowance : kEndlessAllowance;
}

// With three-star times 20 and 30 and two-star times 40 and 50 the sums are 50 and 90: a time of
// 50 earns three stars, 51 to 90 two, and 91 one. A tower without a configuration adds to neither
// sum.
int LevelRules::StarsForTime(const std::vector<int>& towers, int time) {
    int s3 = 0;
    int s2 = 0;
    for (int id : towers)
        if (const auto config = DataManager::Instance().GetTowerConfig(id)) {
            s3 += config->star3Time();
            s2 += config->star2Time();
        }
    if (time <= s3) return 3;
    if (time > s2) return 1;
    return 2;
}

int LevelRules::ThreeStarTime(const std::vector<int>& towers) {
    int s3 = 0;
    for (int id : towers)
        if (const auto config = DataManager::Instance().GetTowerConfig(id))
            s3 += config->star3Time();
    return s3;
}

int LevelRules::TowerClearDiamonds(int level) { return IsBoss(level) ? 10 : 5; }

// Takes the level that follows, so winning level 4 passes 5 and pays 20.
int LevelRules::LevelWinDiamonds(int nextLevel) { return IsBoss(nextLevel) ? 20 : 10; }

// Three towers give 3 * 5 + 5 = 20, or 40 on a boss level.
int LevelRules::FinishRewardBase(int level, int towerCount) {
    const int base = towerCount * 5 + 5;
    return IsBoss(level) ? base * 2 : base;
}

}  // namespace Script::Data
