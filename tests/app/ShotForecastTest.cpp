#include "app/bot/ShotForecast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/bot/AutoplayRun.h"

namespace {

using gapshot::bot::BlockView;
using gapshot::bot::ClosestPass;
using gapshot::bot::RingView;
using gapshot::bot::ShotIsClear;
using gapshot::bot::ShotView;

constexpr float kPi = 3.14159265358979f;

// A shot from 17 units in front of a tower at the origin, straight at it along +z.
ShotView StraightShot(float speed) {
    ShotView s;
    s.origin = {0, 0.5f, -17};
    s.direction = {0, 0, 1};
    s.speed = speed;
    s.radius = 0.2f;
    return s;
}

// One block on a ring of radius 3 at `degrees` (0 = +x, -90 = facing the cannon at -z).
RingView RingWithBlockAt(float degrees, float omega, float halfWidth = 0.4f) {
    RingView ring;
    ring.centre = {0, 0, 0};
    ring.omega = omega;
    const float rad = degrees * kPi / 180;
    ring.blocks.push_back({{3 * std::cos(rad), 0.25f, 3 * std::sin(rad)}, halfWidth});
    return ring;
}

TEST(ShotForecast, BlockOnTheLineStopsTheShotAndOneAsideDoesNot) {
    struct Case {
        float degrees;
        bool clear;
    };
    // The shot enters the ring at -90 degrees; an 18-degree step at radius 3 is 0.94 apart.
    for (const Case c : {Case{-90, false}, Case{-80, false}, Case{-60, true}, Case{90, true},
                         Case{0, true}, Case{-108, true}}) {
        SCOPED_TRACE(c.degrees);
        const std::vector<RingView> rings{RingWithBlockAt(c.degrees, 0)};
        EXPECT_EQ(ShotIsClear(StraightShot(40), rings, 0.1f), c.clear);
    }
}

TEST(ShotForecast, ATurningRingIsJudgedWhereItWillBeWhenTheShotArrives) {
    // The shot needs (17 - 3) / 20 = 0.7 s to reach the ring; at 90 degrees per second a block
    // 63 degrees behind the line arrives exactly then, and the line is clear now.
    const std::vector<RingView> coming{RingWithBlockAt(-90 - 63, 90)};
    EXPECT_FALSE(ShotIsClear(StraightShot(20), coming, 0.1f));
    // Turning the other way it moves off.
    const std::vector<RingView> going{RingWithBlockAt(-90 - 63, -90)};
    EXPECT_TRUE(ShotIsClear(StraightShot(20), going, 0.1f));
    // Standing on the line but about to leave it.
    const std::vector<RingView> leaving{RingWithBlockAt(-90, 90)};
    EXPECT_TRUE(ShotIsClear(StraightShot(20), leaving, 0.1f));
}

TEST(ShotForecast, TheFarSideCountsOnlyWhenTheShotMayGoThroughTheTower) {
    // A block behind the tower, on the far side of the ring.
    const std::vector<RingView> rings{RingWithBlockAt(90, 0)};
    ShotView shot = StraightShot(40);
    EXPECT_TRUE(ShotIsClear(shot, rings, 0.1f));
    shot.throughTower = true;
    EXPECT_FALSE(ShotIsClear(shot, rings, 0.1f));
}

TEST(ShotForecast, ARingThatSlowsToAStopTurnsBackOrStartsAgainTheSameWay) {
    using gapshot::bot::Turned;
    // Slowing from 30 deg/s at 60 deg/s^2: it stops after 0.5 s, 7.5 degrees on.
    EXPECT_NEAR(Turned(30, -60, 0, 0.5f, true), 7.5f, 0.05f);
    EXPECT_NEAR(Turned(30, -60, 0, 0.5f, false), 7.5f, 0.05f);
    // A second later it has either come back 7.5 degrees past its start point, or gone on
    // another 7.5 the same way.
    EXPECT_NEAR(Turned(30, -60, 0, 1.0f, true), 0.0f, 0.05f);
    EXPECT_NEAR(Turned(30, -60, 0, 1.0f, false), 15.0f, 0.05f);
    // Seen a frame after stopping, its speed a hair past zero: turned back it follows the change
    // of speed; gone on the way it came, it speeds up against it.
    EXPECT_NEAR(Turned(0.3f, 50, 0, 0.5f, true), 6.4f, 0.05f);
    EXPECT_NEAR(Turned(0.3f, 50, 0, 0.5f, false), -6.4f, 0.05f);
    // A shot fired then must miss the block both ways: 0.7 s on, the block is 12.25 degrees
    // either side of where it is now, here onto the line of fire if the ring goes on.
    RingView stopped = RingWithBlockAt(-90 + 12.25f, 0.3f, 0.2f);
    stopped.alpha = 50;
    EXPECT_FALSE(ShotIsClear(StraightShot(20), {stopped}, 0.1f));
    // Had it stopped for good, the shot would be clear.
    stopped.omega = stopped.alpha = 0;
    EXPECT_TRUE(ShotIsClear(StraightShot(20), {stopped}, 0.1f));
    // Speeding up, it does not pass the fastest speed it was seen at.
    EXPECT_NEAR(Turned(80, 100, 0, 1.0f, true), 130.0f, 0.05f);
    EXPECT_NEAR(Turned(80, 100, 90, 1.0f, true), 89.5f, 0.05f);
}

TEST(ShotForecast, ClearanceShrinksWithTheBlockAndShotSizes) {
    const std::vector<RingView> narrow{RingWithBlockAt(-70, 0, 0.2f)};
    const std::vector<RingView> wide{RingWithBlockAt(-70, 0, 0.6f)};
    const float a = ClosestPass(StraightShot(40), narrow);
    const float b = ClosestPass(StraightShot(40), wide);
    EXPECT_NEAR(a - b, 0.4f, 1e-4f);
    EXPECT_GT(ClosestPass(StraightShot(40), {}), 1e6f);
}

TEST(AutoplayLevels, RangesAreReadAndBadOnesNamed) {
    std::string error;
    const auto r = gapshot::bot::ParseLevels("3-12", &error);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first, 3);
    EXPECT_EQ(r->last, 12);
    const auto one = gapshot::bot::ParseLevels("7", &error);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->first, 7);
    EXPECT_EQ(one->last, 7);
    for (const char* bad : {"", "0-3", "5-2", "a-b", "3-", "-4", "1-2-3"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(gapshot::bot::ParseLevels(bad, &error));
        EXPECT_NE(error.find("--levels"), std::string::npos);
    }
}

}  // namespace
