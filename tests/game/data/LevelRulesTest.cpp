// The rules of a level number: chapter, environment, allowances, the boss rule and the
// diamonds it sets.
#include "game/data/LevelRules.h"

#include <gtest/gtest.h>

namespace {

using Script::Data::LevelRules;

TEST(LevelRules, ChapterOfLevelCyclesPast300) {
    // Past 300 the expected chapters fit (level - 300) % 250 + 50: 301 gives 51, 549 gives 299,
    // and 550 gives 50 because the remainder is 0. Level 300 still keeps its own number.
    const struct {
        int level, chapter;
    } cases[] = {{1, 1},     {299, 299}, {300, 300}, {301, 51},
                 {549, 299}, {550, 50},  {551, 51},  {800, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelRules::ChapterOfLevel(c.level), c.chapter) << "level " << c.level;
}

TEST(LevelRules, EnvironmentOfLevel) {
    // The cases fit a cycle of six with places 2 and 4 turned into 5, so 7 repeats 1. Multiples of
    // five leave the cycle: odd ones such as 15 give 7, even ones such as 30 give 8.
    const struct {
        int level, env;
    } cases[] = {{1, 1}, {2, 5}, {3, 3},  {4, 5},  {5, 7},  {6, 6},
                 {7, 1}, {9, 3}, {10, 8}, {12, 6}, {15, 7}, {30, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelRules::EnvironmentOfLevel(c.level), c.env) << "level " << c.level;
    for (int level = 1; level <= 60; ++level) {
        const int n = LevelRules::EnvironmentOfLevel(level);
        EXPECT_NE(n, 2) << level;
        EXPECT_NE(n, 4) << level;
    }
}

TEST(LevelRules, TowerAllowance) {
    // needTime is 70 in every case, so a 45 or 55 can only come from the level rule. Towers count
    // from 0.
    const struct {
        int level, tower, needTime;
        float allowance;
    } cases[] = {
        {299, 0, 70, 70}, {299, 2, 70, 70},  // the tower's own time below 300
        {300, 0, 70, 45}, {300, 1, 70, 70},  // 300: only its first tower takes the fixed time
        {301, 0, 70, 55}, {301, 1, 70, 55}, {305, 0, 70, 45},
        {305, 3, 70, 45}, {306, 0, 70, 55}, {306, 4, 70, 55},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelRules::TowerAllowance(c.level, c.tower, c.needTime), c.allowance)
            << "level " << c.level << " tower " << c.tower;
}

TEST(LevelRules, EveryFifthLevelIsTheBossAndLightsTheFifthPlace) {
    // The place counts from 0 and fits (level - 1) % 5: 299 gives 3, 300 gives 4, and 301 starts
    // again at 0.
    const struct {
        int level;
        bool boss;
        int place;
    } cases[] = {{1, false, 0}, {4, false, 3},   {5, true, 4},   {6, false, 0},
                 {10, true, 4}, {299, false, 3}, {300, true, 4}, {301, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelRules::IsBoss(c.level), c.boss) << "level " << c.level;
        EXPECT_EQ(LevelRules::PlaceInFive(c.level), c.place) << "level " << c.level;
    }
}

TEST(LevelRules, BossLevelsPayDouble) {
    // Each row is keyed by the level just finished. Row 4 expects a win of 20 because it asks for
    // level 5, a boss, while row 5 asks for level 6 and gets 10.
    const struct {
        int level, tower, win, finishOfThree;
    } cases[] = {{4, 5, 20, 20}, {5, 10, 10, 40}, {9, 5, 20, 20}, {11, 5, 10, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelRules::TowerClearDiamonds(c.level), c.tower) << "level " << c.level;
        // The win is paid by the level that comes next.
        EXPECT_EQ(LevelRules::LevelWinDiamonds(c.level + 1), c.win) << "level " << c.level;
        EXPECT_EQ(LevelRules::FinishRewardBase(c.level, 3), c.finishOfThree) << c.level;
    }
}

}  // namespace
