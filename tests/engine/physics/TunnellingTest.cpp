#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/core/Math.h"

using namespace physics_test;

namespace {

// Turns its object about the vertical axis each fixed step, before the world moves bodies: a ring
// of blocks about a distant axis.
class Spinner : public ComponentOf<Spinner> {
  public:
    float degreesPerSecond = 0;
    float angle = 0;
    void FixedUpdate() override {
        angle += degreesPerSecond * kStep;
        transform()->setLocalRotation(AngleAxis(angle, kVecUp));
    }
};

struct ShotCase {
    const char* name;
    float speed;      // units per second along +z
    float thickness;  // block depth along the shot's path
    float bulletRadius;
    float ringDegPerSec;  // 0: the block stands still
    float sideOffset;     // block centre's distance from the shot's line (along the ring)
    bool expectHit;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class Tunnelling : public PhysicsTest, public ::testing::WithParamInterface<ShotCase> {};

// A bullet flies inward toward a ring's axis and meets a thin block of the ring exactly half-way
// between two steps, so neither step's placement has the two touching; the ring is phased so the
// block stands on the bullet's line at that moment.
TEST_P(Tunnelling, FastBulletMeetsThinBlockBetweenSteps) {
    const ShotCase& c = GetParam();
    constexpr float kRingRadius = 3.0f;
    constexpr float kMeetStep = 20.5f;  // in steps from the start
    const float perStep = c.speed * kStep;
    ASSERT_GT(perStep * 0.5f, c.thickness * 0.5f + c.bulletRadius) << "would touch at a step";

    GameObject* ring = GameObject::Create("ring");
    auto* spin = ring->AddComponent<Spinner>();
    spin->degreesPerSecond = c.ringDegPerSec;
    spin->angle = -c.ringDegPerSec * kStep * kMeetStep;
    ring->transform()->setLocalRotation(AngleAxis(spin->angle, kVecUp));
    // At ring angle 0 the block sits on the shot's line (x = 0), thin along the line.
    GameObject* block = MakeBox("block", {c.sideOffset, 0, -kRingRadius}, {0.6f, 0.6f, c.thickness},
                                false, Body::None, ring->transform());

    GameObject* bullet = MakeSphere("bullet", {0, 0, -kRingRadius - perStep * kMeetStep},
                                    c.bulletRadius, true, Body::Dynamic);
    bullet->GetComponent<Rigidbody>()->velocity = {0, 0, c.speed};

    Steps(static_cast<int>(kMeetStep) + 3);
    // The bullet really went past the block.
    ASSERT_GT(bullet->transform()->position().z, -kRingRadius + 1.0f);
    const size_t want = c.expectHit ? 1 : 0;
    EXPECT_EQ(Rec(bullet)->enters.size(), want);
    EXPECT_EQ(Rec(block)->enters.size(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, Tunnelling,
    ::testing::Values(
        ShotCase{"Bullet60ThroughStill03", 60, 0.3f, 0.1f, 0, 0, true},
        ShotCase{"Bullet60R02ThroughStill03", 60, 0.3f, 0.2f, 0, 0, true},
        ShotCase{"Bullet120ThroughStill01", 120, 0.1f, 0.1f, 0, 0, true},
        ShotCase{"Bullet60ThroughRing90", 60, 0.3f, 0.1f, 90, 0, true},
        ShotCase{"Bullet60ThroughRing360", 60, 0.3f, 0.1f, 360, 0, true},
        ShotCase{"Bullet60ThroughReversedRing360", 60, 0.3f, 0.15f, -360, 0, true},
        ShotCase{"Bullet90ThroughRing180EdgeOfBlock", 90, 0.3f, 0.1f, 180, 0.35f, true},
        // The block's edge at 0.3 from the line plus the radius 0.1 leaves a gap of 0.05.
        ShotCase{"Bullet60PassesBesideStill", 60, 0.3f, 0.1f, 0, 0.45f, false},
        ShotCase{"Bullet60PassesBesideRing90", 60, 0.3f, 0.1f, 90, 0.45f, false},
        ShotCase{"Bullet60PassesGapOfRing360", 60, 0.3f, 0.1f, 360, 1.2f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SpheresMeetingBetweenStepsTouch) {
    GameObject* a = MakeSphere("a", {-1.5f, 0, 0}, 0.1f, true, Body::Dynamic);
    GameObject* b = MakeSphere("b", {1.5f, 0, 0}, 0.1f, false, Body::Dynamic);
    a->GetComponent<Rigidbody>()->velocity = {50, 0, 0};   // 1 unit per step
    b->GetComponent<Rigidbody>()->velocity = {-50, 0, 0};  // they cross half-way in step 2
    Steps(3);
    EXPECT_EQ(Rec(a)->enters.size(), 1u);
    EXPECT_EQ(Rec(b)->enters.size(), 1u);
}

TEST_F(PhysicsTest, FastBoxDoesNotPassThroughThinBox) {
    GameObject* wall = MakeBox("wall", {0, 0, 0}, {0.1f, 1, 1}, true, Body::None);
    GameObject* brick = MakeBox("brick", {-3.75f, 0, 0}, {0.2f, 0.2f, 0.2f}, false, Body::Dynamic);
    brick->GetComponent<Rigidbody>()->velocity = {75, 0, 0};  // 1.5 per step
    brick->transform()->setLocalRotation(Euler(0, 30, 10));
    Steps(4);
    ASSERT_GT(brick->transform()->position().x, 1.0f);
    EXPECT_EQ(Rec(wall)->enters.size(), 1u);
}

}  // namespace
