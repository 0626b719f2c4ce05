// Callbacks that destroy objects: the calls still pending must not reach freed or dying objects.
// These run under AddressSanitizer in the sanitizer build.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

// A bullet that flies through two thin plates within one step.
struct TwoPlates {
    GameObject* bullet;
    GameObject* first;
    GameObject* second;
};

TwoPlates MakeTwoPlates() {
    TwoPlates s;
    // Plates first, so their pairs with the bullet are ordered first plate, then second.
    s.first = MakeBox("first", {0, 0, 0.3f}, {1, 1, 0.1f}, false, Body::None);
    s.second = MakeBox("second", {0, 0, 0.7f}, {1, 1, 0.1f}, false, Body::None);
    s.bullet = MakeSphere("bullet", {0, 0, -0.5f}, 0.1f, true, Body::Dynamic);
    s.bullet->GetComponent<Rigidbody>()->velocity = {0, 0, 100};  // 2 units: both plates at once
    return s;
}

TEST_F(PhysicsTest, BulletDestroyedByItsFirstHitIsNotCalledAgain) {
    TwoPlates s = MakeTwoPlates();
    Rec(s.bullet)->onEnter = [](Recorder& self, Collider*) { Destroy(self.gameObject()); };
    Ref<GameObject> bullet(s.bullet);
    Steps(1);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(Rec(s.first)->enters, std::vector<std::string>{"bullet"});
    EXPECT_TRUE(Rec(s.second)->enters.empty());
}

TEST_F(PhysicsTest, DestroyImmediateOfEitherSideInsideTheCallIsSafe) {
    TwoPlates s = MakeTwoPlates();
    // The plate entered the world first, so it is told first, and frees the bullet at once.
    Rec(s.first)->onEnter = [](Recorder&, Collider* other) {
        DestroyImmediate(other->gameObject());
    };
    Ref<GameObject> bullet(s.bullet);
    Steps(1);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(Rec(s.first)->enters.size(), 1u);
    EXPECT_TRUE(Rec(s.second)->enters.empty());
    Steps(2);
    EXPECT_EQ(PhysicsWorld::Get().touchingPairs(), 0u);
}

TEST_F(PhysicsTest, StruckObjectDestroyingItselfStillLetsOthersBeTold) {
    TwoPlates s = MakeTwoPlates();
    Rec(s.first)->onEnter = [](Recorder& self, Collider*) { DestroyImmediate(self.gameObject()); };
    Ref<GameObject> first(s.first);
    Steps(1);
    EXPECT_FALSE(first);
    // The bullet's side of the first pair came after the plate vanished: it hears nothing of it,
    // but the second plate is met normally.
    EXPECT_EQ(Rec(s.bullet)->enters, std::vector<std::string>{"second"});
    EXPECT_EQ(Rec(s.second)->enters, std::vector<std::string>{"bullet"});
}

TEST_F(PhysicsTest, ManyBulletsDestroyingThemselvesAndTheirTarget) {
    GameObject* target = MakeBox("target", {0, 0, 0}, {3, 3, 0.2f}, false, Body::None);
    std::vector<Ref<GameObject>> bullets;
    for (int i = 0; i < 10; ++i) {
        // Apart from each other, so bullets do not strike bullets.
        const Vec3 at(-1.2f + 0.3f * static_cast<float>(i % 5), 0.5f * static_cast<float>(i / 5),
                      -0.6f);
        GameObject* b = MakeSphere("b" + std::to_string(i), at, 0.1f, true, Body::Dynamic);
        b->GetComponent<Rigidbody>()->velocity = {0, 0, 60};
        Rec(b)->onEnter = [](Recorder& self, Collider* other) {
            Destroy(self.gameObject());
            if (self.gameObject()->name() == "b3") DestroyImmediate(other->gameObject());
        };
        bullets.emplace_back(b);
    }
    Ref<GameObject> t(target);
    Steps(3);
    EXPECT_FALSE(t);
    int alive = 0;
    for (auto& b : bullets)
        alive += b ? 1 : 0;
    // b0..b3 struck before the target went; the rest found nothing there and fly on.
    EXPECT_EQ(alive, 6);
}

TEST_F(PhysicsTest, ObjectDeactivatedInsideACallLeavesTheRestOfTheStep) {
    TwoPlates s = MakeTwoPlates();
    Rec(s.first)->onEnter = [](Recorder&, Collider* other) {
        other->gameObject()->SetActive(false);
    };
    Steps(1);
    EXPECT_TRUE(Rec(s.bullet)->enters.empty());
    EXPECT_TRUE(Rec(s.second)->enters.empty());
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 2u);
}

}  // namespace
