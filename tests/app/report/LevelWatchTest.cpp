// The level report's watch over the battle: the seconds each tower's clock ran and the diamonds
// gained and paid, from what one frame after another shows.
#include "app/report/LevelWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gapshot::report::BattleSample;
using gapshot::report::LevelWatch;

struct Case {
    const char* name;
    std::vector<BattleSample> frames;  // level, tower, clock, allowance, diamonds
    std::vector<float> towerSeconds;
    int earned;
    int spent;
};

TEST(LevelWatch, CountsOnlyTheClockRunningDownOnOneTower) {
    const Case cases[] = {
        {"one tower fought down",
         {{7, 0, 30, 30, 0}, {7, 0, 29.5f, 30, 0}, {7, 0, 26, 30, 0}},
         {4},
         0,
         0},
        // The next tower's index shows while the clock still holds what the last tower left;
        // its own, lower allowance then replaces that: no time was used by that fall.
        {"next tower set below what the last one left",
         {{9, 0, 62, 62, 0},
          {9, 0, 58.5f, 62, 0},
          {9, 1, 58.5f, 62, 0},
          {9, 1, 36, 36, 0},
          {9, 1, 32.3f, 36, 0}},
         {3.5f, 3.7f},
         0,
         0},
        {"a revive's extra time is not used time",
         {{9, 2, 3, 40, 0}, {9, 2, 1, 40, 0}, {9, 2, 21, 40, 0}, {9, 2, 20, 40, 0}},
         {0, 0, 3},
         0,
         0},
        {"a revive lifting the allowance too",
         {{9, 0, 10, 20, 0}, {9, 0, 2, 20, 0}, {9, 0, 22, 22, 0}, {9, 0, 21, 22, 0}},
         {9},
         0,
         0},
        {"a level played again starts its towers afresh",
         {{4, 0, 20, 20, 0}, {4, 0, 0, 20, 0}, {4, 0, 20, 20, 0}, {4, 0, 15, 20, 0}},
         {25},
         0,
         0},
        {"diamonds gained and paid",
         {{3, 0, 20, 20, 100}, {3, 0, 20, 20, 130}, {3, 0, 20, 20, 121}, {3, 0, 20, 20, 150}},
         {},
         59,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWatch watch;
        for (const BattleSample& frame : c.frames)
            watch.Observe(frame);
        const auto seen = watch.Take();
        ASSERT_EQ(seen.towerSeconds.size(), c.towerSeconds.size());
        for (size_t i = 0; i < c.towerSeconds.size(); ++i)
            EXPECT_NEAR(seen.towerSeconds[i], c.towerSeconds[i], 1e-4) << "tower " << i;
        EXPECT_EQ(seen.earned, c.earned);
        EXPECT_EQ(seen.spent, c.spent);
        // Taken once: the next level starts from nothing.
        EXPECT_TRUE(watch.Take().towerSeconds.empty());
    }
}

}  // namespace
