// Colliders follow their transforms: moving and turning parents, world scale.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/core/Math.h"

using namespace physics_test;

namespace {

struct PlaceCase {
    const char* name;
    Vec3 parentPos;
    Vec3 parentEuler;
    Vec3 parentScale;
    Vec3 childPos;   // local, under the parent
    Vec3 childSize;  // box size, local
    Vec3 probe;      // world position of a small probe sphere
    bool expectTouch;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class Placement : public PhysicsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, BoxUnderTransformedParent) {
    const PlaceCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setLocalPosition(c.parentPos);
    parent->transform()->setLocalEulerAngles(c.parentEuler);
    parent->transform()->setLocalScale(c.parentScale);
    MakeBox("box", c.childPos, c.childSize, true, Body::None, parent->transform());
    GameObject* probe = MakeSphere("probe", c.probe, 0.05f, false, Body::Kinematic);
    Steps(1);
    EXPECT_EQ(Rec(probe)->enters.size(), c.expectTouch ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, Placement,
    ::testing::Values(
        // Moved parent: the child box is at (10, 0, 1) in the world.
        PlaceCase{"MovedHit",
                  {10, 0, 0},
                  {0, 0, 0},
                  {1, 1, 1},
                  {0, 0, 1},
                  {1, 1, 1},
                  {10, 0, 1.5f},
                  true},
        PlaceCase{
            "MovedMiss", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 1}, {1, 1, 1}, {0, 0, 1}, false},
        // Parent turned 90 degrees about y: local +z goes to world +x or -x; either way not +z.
        PlaceCase{"TurnedMissOldPlace",
                  {0, 0, 0},
                  {0, 90, 0},
                  {1, 1, 1},
                  {0, 0, 3},
                  {1, 1, 1},
                  {0, 0, 3},
                  false},
        // Scaled parent: a box of size 1 at local x 1 spans world x 1..3 under scale 2.
        PlaceCase{"ScaledHitFar",
                  {0, 0, 0},
                  {0, 0, 0},
                  {2, 2, 2},
                  {1, 0, 0},
                  {1, 1, 1},
                  {2.9f, 0, 0},
                  true},
        PlaceCase{"ScaledMissBeyond",
                  {0, 0, 0},
                  {0, 0, 0},
                  {2, 2, 2},
                  {1, 0, 0},
                  {1, 1, 1},
                  {3.2f, 0, 0},
                  false},
        // Thin along z after a 90 degree turn about y becomes thin along x.
        PlaceCase{"TurnedThinMiss",
                  {0, 0, 0},
                  {0, 90, 0},
                  {1, 1, 1},
                  {0, 0, 0},
                  {4, 1, 0.2f},
                  {0.3f, 0, 0},
                  false},
        PlaceCase{"TurnedThinHit",
                  {0, 0, 0},
                  {0, 90, 0},
                  {1, 1, 1},
                  {0, 0, 0},
                  {4, 1, 0.2f},
                  {0, 0, 1.8f},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TurnedParentCarriesTheBoxToTheRotatedPlace) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setLocalEulerAngles({0, 90, 0});
    GameObject* box = MakeBox("box", {0, 0, 3}, {1, 1, 1}, true, Body::None, parent->transform());
    const Vec3 world = box->transform()->position();
    ASSERT_GT(std::fabs(world.x), 2.9f);  // wherever the transform puts it, the collider is there
    GameObject* probe = MakeSphere("probe", world, 0.05f, false, Body::Kinematic);
    Steps(1);
    EXPECT_EQ(Rec(probe)->enters.size(), 1u);
    const Bounds b = box->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.x, world.x, 1e-4f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, SphereRadiusFollowsLargestWorldScaleAxis) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setLocalScale({1, 3, 1});
    GameObject* ball = MakeSphere("ball", {0, 0, 0}, 0.5f, true, Body::None, parent->transform());
    EXPECT_NEAR(ball->GetComponent<SphereCollider>()->bounds().extents.x, 1.5f, 1e-5f);
    GameObject* probe = MakeSphere("probe", {1.4f, 0, 0}, 0.05f, false, Body::Kinematic);
    Steps(1);
    EXPECT_EQ(Rec(probe)->enters.size(), 1u);
}

// Turns its object each fixed step before the world places colliders.
class Turner : public ComponentOf<Turner> {
  public:
    float degreesPerStep = 0;
    void FixedUpdate() override { transform()->Rotate({0, degreesPerStep, 0}); }
};

TEST_F(PhysicsTest, BlocksOnATurningRingSweepOverAStillSensor) {
    // A ring of radius 3 with a block every 90 degrees; a kinematic sensor sits on the ring's
    // path half-way between two blocks. Turning 45 degrees brings one block over it.
    GameObject* ring = GameObject::Create("ring");
    auto* turn = ring->AddComponent<Turner>();
    turn->degreesPerStep = 0;
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f * mathf::kDeg2Rad;
        MakeBox("block_" + std::to_string(i), {3 * std::cos(a), 0, 3 * std::sin(a)},
                {0.3f, 0.3f, 0.3f}, false, Body::None, ring->transform());
    }
    const float mid = 45.0f * mathf::kDeg2Rad;
    GameObject* sensor = MakeSphere("sensor", {3 * std::cos(mid), 0, 3 * std::sin(mid)}, 0.05f,
                                    true, Body::Kinematic);
    Steps(2);
    EXPECT_TRUE(Rec(sensor)->enters.empty());
    turn->degreesPerStep = 15;  // three steps to 45 degrees, in either direction of turning
    Steps(3);
    ASSERT_EQ(Rec(sensor)->enters.size(), 1u);
    EXPECT_EQ(Rec(sensor)->enters[0].rfind("block_", 0), 0u);
    // Restarted at 20 degrees and turned 15 degrees a step, no step ends with a block over the
    // sensor; blocks cross it between steps, once every 90 degrees.
    turn->degreesPerStep = 0;
    ring->transform()->setLocalRotation(AngleAxis(20.0f, kVecUp));
    Steps(1);
    EXPECT_EQ(Rec(sensor)->exits.size(), 1u);
    Rec(sensor)->enters.clear();
    Rec(sensor)->exits.clear();
    turn->degreesPerStep = 15;
    Steps(24);  // one full turn
    EXPECT_EQ(Rec(sensor)->enters.size(), 4u);
    EXPECT_EQ(Rec(sensor)->exits.size(), 4u);
}

TEST_F(PhysicsTest, BlockOnAFastRingFollowsItsCircleBetweenSteps) {
    // A block on a ring of radius 3 turning 15 degrees a step; small sensors just outside and
    // just inside the block's circle, where the block passes half-way between two steps. The
    // block's faces reach radius 3.15 and 2.85 there; the sensors reach 3.14 and 2.86. Carried
    // along the chord the block would miss the outer sensor; followed in one straight piece in
    // the block's own frame, the inner sensor would seem to miss it.
    GameObject* ring = GameObject::Create("ring");
    GameObject* block =
        MakeBox("block", {3, 0, 0}, {0.3f, 0.3f, 0.3f}, false, Body::None, ring->transform());
    ring->transform()->Rotate({0, 22.5f, 0});
    const Vec3 dir = glm::normalize(block->transform()->position());
    ring->transform()->setLocalRotation(Quat(1, 0, 0, 0));
    GameObject* outer = MakeSphere("outer", dir * 3.19f, 0.05f, true, Body::Kinematic);
    GameObject* inner = MakeSphere("inner", dir * 2.81f, 0.05f, true, Body::Kinematic);
    ring->AddComponent<Turner>()->degreesPerStep = 15;
    Steps(1);  // 15 degrees
    EXPECT_TRUE(Rec(outer)->enters.empty());
    EXPECT_TRUE(Rec(inner)->enters.empty());
    Steps(1);  // 30 degrees: passed 22.5 on the way
    EXPECT_EQ(Rec(outer)->enters.size(), 1u);
    EXPECT_EQ(Rec(inner)->enters.size(), 1u);
}

// The kind of a struck object is read from the nearest component of that kind at or above the
// struck collider.
class Kind : public ComponentOf<Kind> {
  public:
    int mode = 0;
};

class Striker : public ComponentOf<Striker> {
  public:
    std::vector<int> struck;
    void OnTriggerEnter(Collider* other) override {
        const Kind* k = other->GetComponentInParent<Kind>();
        struck.push_back(k ? k->mode : -1);
    }
};

TEST_F(PhysicsTest, StruckKindIsFoundAboveAChildCollider) {
    GameObject* floor = GameObject::Create("floor");
    floor->AddComponent<Kind>()->mode = 1;
    GameObject* piece = GameObject::Create("piece", floor->transform());
    GameObject* mesh = MakeBox("mesh", {0, 0, 0}, {1, 1, 1}, false, Body::None, piece->transform());
    mesh->AddComponent<Kind>()->mode = 3;  // nearest wins
    GameObject* plain =
        MakeBox("plain", {0, 0, 5}, {1, 1, 1}, false, Body::None, piece->transform());

    GameObject* bullet = MakeSphere("bullet", {0, 0, -2}, 0.1f, true, Body::Dynamic);
    auto* striker = bullet->AddComponent<Striker>();
    bullet->GetComponent<Rigidbody>()->velocity = {0, 0, 50};
    Steps(10);
    EXPECT_EQ(striker->struck, (std::vector<int>{3, 1}));
    (void)plain;
}

}  // namespace
