/*
 * Pins down which pairs of colliders are reported, when enter and exit come, who receives them and
 * in what order. Objects are placed or moved by hand, a step is run, and the names kept by each
 * Recorder are compared. A pair stays known to the world between steps, which is why enter comes
 * once per contact and why exit depends on what the step before found.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

struct PairCase {
    const char* name;
    bool aTrigger;
    Body aBody;
    bool bTrigger;
    Body bBody;
    bool expectEnter;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TriggerRules : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The sphere reaches x 0.5 and the box starts at 0.2, so the shapes overlap in each case and only
// the trigger and body settings decide. Three steps are run so that a repeated enter would show up
// as a count above 1.
TEST_P(TriggerRules, PairNeedsATriggerAndABody) {
    const PairCase& c = GetParam();
    GameObject* a = MakeSphere("a", {0, 0, 0}, 0.5f, c.aTrigger, c.aBody);
    GameObject* b = MakeBox("b", {0.7f, 0, 0}, {1, 1, 1}, c.bTrigger, c.bBody);
    Steps(3);
    const size_t want = c.expectEnter ? 1 : 0;
    ASSERT_EQ(Rec(a)->enters.size(), want);
    ASSERT_EQ(Rec(b)->enters.size(), want);
    // The lists are empty when no call is expected, so the first entry may be read only in the
    // other case.
    if (want) {
        EXPECT_EQ(Rec(a)->enters[0], "b");
        EXPECT_EQ(Rec(b)->enters[0], "a");
    }
}

// A pair is reported when at least one side is a trigger and at least one side has a body, and a
// kinematic body is enough. The two may sit on the same side or on different ones. Names become
// part of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerRules,
    ::testing::Values(
        PairCase{"TriggerBodyVsStatic", true, Body::Dynamic, false, Body::None, true},
        PairCase{"StaticTriggerVsBody", false, Body::Dynamic, true, Body::None, true},
        PairCase{"KinematicTriggerVsStatic", true, Body::Kinematic, false, Body::None, true},
        PairCase{"KinematicVsStaticTrigger", false, Body::Kinematic, true, Body::None, true},
        PairCase{"TwoTriggersOneBody", true, Body::None, true, Body::Kinematic, true},
        PairCase{"TwoStaticTriggers", true, Body::None, true, Body::None, false},
        PairCase{"TwoSolidBodies", false, Body::Dynamic, false, Body::Dynamic, false},
        PairCase{"SolidBodyVsSolidStatic", false, Body::Kinematic, false, Body::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, EnterOnceWhileTouchingThenExitThenEnterAgain) {
    GameObject* sensor = MakeBox("sensor", {0, 0, 0}, {1, 1, 1}, true, Body::None);
    GameObject* mover = MakeSphere("mover", {-3, 0, 0}, 0.25f, false, Body::Kinematic);
    // One step follows each move, so the world sees every position as a separate stage of the
    // path.
    auto moveTo = [&](float x) {
        mover->transform()->setPosition({x, 0, 0});
        Steps(1);
    };
    // The sphere reaches x -0.35, past the box face at -0.5. The next two positions keep the
    // overlap and must add no further enter.
    moveTo(-0.6f);  // touching
    moveTo(-0.2f);
    moveTo(0.1f);
    EXPECT_EQ(Rec(sensor)->enters.size(), 1u);
    EXPECT_EQ(Rec(mover)->enters.size(), 1u);
    EXPECT_TRUE(Rec(mover)->exits.empty());
    moveTo(3.0f);  // the sweep from 0.1 to 3 leaves: one exit, no second enter
    EXPECT_EQ(Rec(mover)->enters.size(), 1u);
    EXPECT_EQ(Rec(mover)->exits.size(), 1u);
    EXPECT_EQ(Rec(sensor)->exits.size(), 1u);
    moveTo(0.0f);
    EXPECT_EQ(Rec(mover)->enters.size(), 2u);
    EXPECT_EQ(Rec(sensor)->enters.size(), 2u);
}

TEST_F(PhysicsTest, PassingRightThroughInOneStepExitsOnTheNextStep) {
    GameObject* wall = MakeBox("wall", {0, 0, 0}, {0.2f, 2, 2}, true, Body::None);
    GameObject* shot = MakeSphere("shot", {-1, 0, 0}, 0.1f, false, Body::Kinematic);
    // This step lets the world see the shot on the near side, so that the following jump is a path
    // from x -1 to 1.
    Steps(1);
    shot->transform()->setPosition({1, 0, 0});
    Steps(1);
    EXPECT_EQ(Rec(wall)->enters.size(), 1u);
    // The shot ends at x 1, clear of the wall, so only the path between the steps touched it. That
    // counts as contact for this step, and the exit comes when the next one finds the two apart.
    EXPECT_TRUE(Rec(wall)->exits.empty());
    Steps(1);
    EXPECT_EQ(Rec(wall)->exits.size(), 1u);
    EXPECT_EQ(Rec(wall)->enters.size(), 1u);
}

TEST_F(PhysicsTest, RigidbodyOnAParentIsToldAsWellAsTheColliderObject) {
    // The root has the body and a recorder but no collider, while the child has the collider and
    // its own recorder. Both hear of the block, but the block is told of the collider's object,
    // "model", and not of the root.
    GameObject* bulletRoot = GameObject::Create("bullet");
    AddBody(bulletRoot, Body::Kinematic);
    bulletRoot->AddComponent<Recorder>();
    GameObject* model =
        MakeSphere("model", {0, 0, 0}, 0.2f, true, Body::None, bulletRoot->transform());
    GameObject* block = MakeBox("block", {0.3f, 0, 0}, {0.3f, 0.3f, 0.3f}, false, Body::None);
    Steps(1);
    EXPECT_EQ(Rec(bulletRoot)->enters, std::vector<std::string>{"block"});
    EXPECT_EQ(Rec(model)->enters, std::vector<std::string>{"block"});
    EXPECT_EQ(Rec(block)->enters, std::vector<std::string>{"model"});
}

// The spheres overlap, both are triggers and a body is present, so sharing that one body is the
// only thing that keeps them from being reported.
TEST_F(PhysicsTest, CollidersOfOneBodyNeverPair) {
    GameObject* root = GameObject::Create("rig");
    AddBody(root, Body::Dynamic);
    GameObject* left = MakeSphere("left", {0, 0, 0}, 0.5f, true, Body::None, root->transform());
    GameObject* right =
        MakeSphere("right", {0.5f, 0, 0}, 0.5f, true, Body::None, root->transform());
    Steps(2);
    EXPECT_TRUE(Rec(left)->enters.empty());
    EXPECT_TRUE(Rec(right)->enters.empty());
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersAndDisabledScriptsGetNothing) {
    GameObject* sensor = MakeBox("sensor", {0, 0, 0}, {1, 1, 1}, true, Body::None);
    // A second recorder on the same object: switching it off must silence it alone, while the
    // first one still hears of "live".
    auto* quiet = sensor->AddComponent<Recorder>();
    quiet->SetEnabled(false);

    GameObject* offCollider = MakeSphere("offCollider", {0, 0, 0}, 0.2f, false, Body::Kinematic);
    offCollider->GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject* hidden = MakeSphere("hidden", {0, 0, 0}, 0.2f, false, Body::Kinematic);
    // One object is switched off directly and the next through its parent. Both ways must keep the
    // collider out.
    hidden->SetActive(false);
    GameObject* parent = GameObject::Create("parent");
    MakeSphere("child", {0, 0, 0}, 0.2f, false, Body::Kinematic, parent->transform());
    parent->SetActive(false);
    GameObject* live = MakeSphere("live", {0, 0, 0}, 0.2f, false, Body::Kinematic);

    Steps(2);
    EXPECT_EQ(Rec(sensor)->enters, std::vector<std::string>{"live"});
    EXPECT_TRUE(quiet->enters.empty());
    EXPECT_TRUE(Rec(offCollider)->enters.empty());
    EXPECT_EQ(Rec(live)->enters.size(), 1u);

    // Switched back on while overlapping: a fresh enter, once.
    offCollider->GetComponent<SphereCollider>()->SetEnabled(true);
    parent->SetActive(true);
    Steps(2);
    // "live" is not repeated because its contact never ended, and "hidden" is missing because it
    // was never switched back on.
    EXPECT_EQ(Rec(sensor)->enters, (std::vector<std::string>{"live", "offCollider", "child"}));
}

TEST_F(PhysicsTest, ColliderSwitchedOffWhileTouchingLeavesAtOnceWithoutExit) {
    GameObject* sensor = MakeBox("sensor", {0, 0, 0}, {1, 1, 1}, true, Body::None);
    GameObject* probe = MakeSphere("probe", {0, 0, 0}, 0.2f, false, Body::Kinematic);
    Steps(1);
    ASSERT_EQ(Rec(sensor)->enters.size(), 1u);
    EXPECT_EQ(PhysicsWorld::Get().touchingPairs(), 1u);
    probe->GetComponent<SphereCollider>()->SetEnabled(false);
    // No step has run since the collider was disabled, so the pair is dropped within SetEnabled
    // itself. Nothing is then left for a later step to report as an exit, and enabling the
    // collider again starts a new contact with its own enter.
    EXPECT_EQ(PhysicsWorld::Get().touchingPairs(), 0u);
    Steps(2);
    EXPECT_TRUE(Rec(sensor)->exits.empty());
    probe->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Rec(sensor)->enters.size(), 2u);
}

// Sorted by x the spheres would come as c, b, a, and by z b would be first, so the expected c, a,
// b can only follow creation. The sensor spans -2 to 2 on each axis and meets all three in the
// same step.
TEST_F(PhysicsTest, CallsComeInTheOrderTheCollidersEnteredTheWorld) {
    GameObject* sensor = MakeBox("sensor", {0, 0, 0}, {4, 4, 4}, true, Body::None);
    // Placed so that their order along any axis differs from their creation order.
    MakeSphere("c", {-1, 0, 0}, 0.2f, false, Body::Kinematic);
    MakeSphere("a", {1, 0, 0}, 0.2f, false, Body::Kinematic);
    MakeSphere("b", {0, 1, -1}, 0.2f, false, Body::Kinematic);
    Steps(1);
    EXPECT_EQ(Rec(sensor)->enters, (std::vector<std::string>{"c", "a", "b"}));
}

}  // namespace
