// Guard rings: blocks around the ring, growing in, turning, emptying, bullet time and the hold
// of the laser tutorial.
#include <cmath>

#include "tests/game/battle/TowerFixture.h"

namespace {

using towertest::TowerTest;

// Expected block scale per unit of ring diameter. The check multiplies it by a further 1.5, so the
// size of an ordinary block follows the ring's radius.
constexpr float kScalePerDiameter = 0.15838444f;

// One expected place on the ring. x and z are multiplied by the ring's radius; facing is the
// block's yaw in degrees.
struct PlaceCase {
    int position;
    float x, z;  // unit circle
    float facing;
};

TEST_F(TowerTest, PositionsOneSixElevenSixteenStandAtTheQuarters) {
    // Positions count from 1 in steps of 18 degrees: position 6 stands at (6 - 1) * 18 = 90
    // degrees, which is x 0, z 1. The yaw runs the other way, as 270 minus that angle, so position
    // 6 faces 180 and position 16 faces 0.
    const PlaceCase cases[] = {{1, 1, 0, 270}, {6, 0, 1, 180}, {11, -1, 0, 90}, {16, 0, -1, 0}};
    auto ring = towertest::Ring({1, 6, 11, 16});
    ASSERT_TRUE(outer->CreateBlock(&ring));
    EXPECT_EQ(outer->BlockType, 1);
    EXPECT_EQ(outer->aiConfig, ring.aiConfig);
    ASSERT_NE(outer->rotateHandle, nullptr);
    const float r = outer->radius;
    for (const PlaceCase& c : cases) {
        const engine::Transform* block =
            outer->transform()->Find("block_" + std::to_string(c.position));
        ASSERT_NE(block, nullptr) << c.position;
        EXPECT_NEAR(block->localPosition().x, r * c.x, 1e-4f) << c.position;
        EXPECT_NEAR(block->localPosition().y, 0.25f, 1e-6f) << c.position;
        EXPECT_NEAR(block->localPosition().z, r * c.z, 1e-4f) << c.position;
        // A yaw of 0 can read back as a hair under 360. The nudge of 0.001 before wrapping brings
        // it round to about 0, and the tolerance of 0.01 absorbs the nudge.
        EXPECT_NEAR(engine::mathf::Repeat360(block->localEulerAngles().y + 0.001f), c.facing, 0.01f)
            << c.position;
        EXPECT_NEAR(block->localScale().x, 1.5f * r * 2 * kScalePerDiameter, 1e-5f);
        EXPECT_EQ(block->localScale().x, block->localScale().z);
    }
    EXPECT_EQ(BlocksOn(outer), 4);
}

TEST_F(TowerTest, BossLevelsUseTheirBlockAtItsOwnScale) {
    // The level is set before CreateBlock, which picks the block for it. At level 10 the template
    // keeps its scale of 3, whatever the ring's radius.
    links->level = 10;
    auto ring = towertest::Ring({3});
    ASSERT_TRUE(middle->CreateBlock(&ring));
    const engine::Transform* block = middle->transform()->Find("block_3");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->localScale(), engine::Vec3(3.0f)) << "the boss template's own scale";
    // Position 3 stands at (3 - 1) * 18 = 36 degrees, so boss blocks are placed by the same rule
    // as ordinary ones.
    const float theta = 36 * engine::mathf::kDeg2Rad;
    EXPECT_NEAR(block->localPosition().x, middle->radius * std::cos(theta), 1e-4f);
    EXPECT_NEAR(block->localPosition().z, middle->radius * std::sin(theta), 1e-4f);
}

// A null configuration is a normal answer and not an error: CreateBlock returns false and leaves
// the ring without blocks, growth or rotation handle.
TEST_F(TowerTest, NoSoldierConfigurationBuildsNothing) {
    EXPECT_FALSE(outer->CreateBlock(nullptr));
    EXPECT_EQ(BlocksOn(outer), 0);
    EXPECT_FALSE(outer->initing);
    EXPECT_EQ(outer->rotateHandle, nullptr);
}

TEST_F(TowerTest, RingGrowsInOverAFifthOfASecondBeforeItTurns) {
    auto ring = towertest::Ring({1});
    ASSERT_TRUE(outer->CreateBlock(&ring));
    // The scale is zero as soon as CreateBlock returns, so the ring is never seen at full size
    // before it grows.
    EXPECT_EQ(outer->transform()->localScale(), engine::Vec3(0));
    EXPECT_TRUE(outer->initing);
    // Six frames of 1/60 s are half of the 0.2 s, and the scale is 0.5, so growth is linear. The
    // rotation is still the identity at this point.
    h.Step(6);  // 0.1 s
    EXPECT_NEAR(outer->transform()->localScale().x, 0.5f, 1e-4f);
    EXPECT_EQ(outer->transform()->localRotation(), engine::Quat(1, 0, 0, 0));
    // 0.1 + 0.15 = 0.25 s is past the end of the growth; the scale must stop at exactly 1 and
    // initing must clear.
    h.StepSeconds(0.15f);
    EXPECT_EQ(outer->transform()->localScale(), engine::Vec3(1));
    EXPECT_FALSE(outer->initing);
    h.StepSeconds(1.0f);
    EXPECT_GT(outer->transform()->localEulerAngles().y, 1) << "turning once grown";
}

TEST_F(TowerTest, EmptiedRingKeepsTurning) {
    auto ring = towertest::Ring({1, 2});
    ASSERT_TRUE(outer->CreateBlock(&ring));
    h.StepSeconds(1.0f);
    outer->Reset();
    // The children are counted after a frame has run, so the blocks removed by Reset are gone by
    // then. The turn belongs to the ring's own transform and needs no block.
    h.Step(1);
    EXPECT_EQ(outer->transform()->childCount(), 0);
    const float before = outer->transform()->localEulerAngles().y;
    h.StepSeconds(0.5f);
    // Comparing plain angles works here as long as the ring does not pass 360 degrees between the
    // two readings.
    EXPECT_GT(outer->transform()->localEulerAngles().y, before);
}

TEST_F(TowerTest, BulletTimeHalvesTheTurnButNotThePattern) {
    auto ring = towertest::Ring({1});
    ASSERT_TRUE(outer->CreateBlock(&ring));
    // The inner ring gets the same configuration and no bullet time, so it serves as the yardstick
    // for the slowed one.
    ASSERT_TRUE(inner->CreateBlock(&ring));
    h.StepSeconds(0.25f);  // both grown
    ASSERT_FALSE(outer->initing);
    outer->StartBulletTime();
    EXPECT_FLOAT_EQ(outer->speedExt, 0.5f);
    h.StepSeconds(2.0f);
    const float slowed = outer->transform()->localEulerAngles().y;
    const float normal = inner->transform()->localEulerAngles().y;
    // Both rings turned at full speed for a moment between the end of the growth and the start of
    // bullet time; the tolerance covers that small head start.
    EXPECT_NEAR(slowed, normal / 2, 0.05f);
    // The slowdown sits in speedExt, beside the pattern. The handle's own angleSpeed must stay
    // equal on both rings, so the pattern moves on in normal time.
    EXPECT_FLOAT_EQ(outer->rotateHandle->angleSpeed, inner->rotateHandle->angleSpeed);
    // 2.0 + 3.1 = 5.1 s after the start bullet time is over and the factor is back at 1.
    h.StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(outer->speedExt, 1);
}

TEST_F(TowerTest, TowerStartsBulletTimeOnAllThreeRings) {
    AddTower(1, 3, 2, 10);
    BuildRisen(1);
    tower->startBulletTime();
    EXPECT_FLOAT_EQ(outer->speedExt, 0.5f);
    EXPECT_FLOAT_EQ(middle->speedExt, 0.5f);
    EXPECT_FLOAT_EQ(inner->speedExt, 0.5f);
    h.StepSeconds(5.1f);
    EXPECT_FLOAT_EQ(middle->speedExt, 1);
}

TEST_F(TowerTest, RingsTurnFreelyOutsideTheLaserTutorial) {
    // 2 is the value that holds the ring in the cases further down. Here isStopRotate must answer
    // false and leave the value alone, since the tutorial is not running.
    links->stopRotateBlocks = 2;
    auto ring = towertest::Ring({1});
    ASSERT_TRUE(outer->CreateBlock(&ring));
    EXPECT_FALSE(outer->isStopRotate());
    EXPECT_EQ(links->stopRotateBlocks, 2);
}

// One call of HoldForLaserGuide: the state before it, the ring's angle in degrees, the answer, and
// the state it leaves behind.
struct HoldCase {
    int stopBefore;
    float angle;
    bool hold;
    int stopAfter;
};

// The state is passed by reference and may change in the call. From 1 it becomes 2 at 220.5 and
// 229.5 but not at 220 or 230, so both bounds are outside the window. The call that changes it
// still answers false; the hold begins with the next one. State 0 ignores the window, and state 2
// holds at any angle tried, even 10.
TEST(BlockObjectHold, LaserTutorialStopsTheRingInsideItsWindow) {
    const HoldCase cases[] = {
        {0, 225, false, 0},    {1, 219.9f, false, 1}, {1, 220, false, 1}, {1, 220.5f, false, 2},
        {1, 229.5f, false, 2}, {1, 230, false, 1},    {2, 10, true, 2},   {2, 225, true, 2},
    };
    for (const HoldCase& c : cases) {
        int stop = c.stopBefore;
        EXPECT_EQ(BlockObject::HoldForLaserGuide(stop, c.angle), c.hold)
            << c.stopBefore << " at " << c.angle;
        EXPECT_EQ(stop, c.stopAfter) << c.stopBefore << " at " << c.angle;
    }
}

}  // namespace
