/*
 * Checks three small components by stepping the harness and comparing transforms: a spinner, a
 * component that faces the camera, and a handler for animation events. The first two act on their
 * own each frame, while the handler acts when an event or a direct call reaches it. It keeps its
 * children's starting positions from when it wakes, so the tests build the children under an
 * inactive root and activate it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"
#include "game/battle/AnimationEvent.h"
#include "game/battle/EffectRotate.h"
#include "game/battle/LookAtCamera.h"

namespace {

using engine::Vec3;

// Compares each component within a tolerance, since rotations and tweens leave small rounding
// errors.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class EffectTest : public engine::test::EngineTest {};

TEST_F(EffectTest, EffectRotateSpinsAboutItsOwnForwardAxisAtItsSpeed) {
    engine::GameObject* go = engine::GameObject::Create("spin");
    go->transform()->setLocalEulerAngles({0, 90, 0});  // forward along +x
    auto* spin = go->AddComponent<EffectRotate>();
    EXPECT_FLOAT_EQ(spin->speed, -30);
    const Vec3 forward = go->transform()->forward();

    // Sixty frames of 1/60 s make one second, so a speed of -30 gives a turn of 30 degrees. The
    // object began with up along world y and right horizontal, so up now has a y part of cos 30 =
    // 0.866 and right one of 0.5 in size. The sign is dropped here; the next test compares the two
    // directions.
    h.Step(60, 1.0f / 60);
    ExpectNear(go->transform()->forward(), forward);
    // Up has turned 30 degrees about forward, the negative way.
    const Vec3 up = go->transform()->up();
    const Vec3 right = go->transform()->right();
    EXPECT_NEAR(glm::dot(up, Vec3(0, 1, 0)), std::cos(glm::radians(30.0f)), 1e-3);
    EXPECT_NEAR(std::abs(glm::dot(right, Vec3(0, 1, 0))), std::sin(glm::radians(30.0f)), 1e-3);

    spin->speed = 0;
    const Vec3 still = go->transform()->up();
    h.Step(10);
    ExpectNear(go->transform()->up(), still);
}

TEST_F(EffectTest, EffectRotateTurnsTheOtherWayForTheOppositeSpeed) {
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    a->AddComponent<EffectRotate>()->speed = -30;
    b->AddComponent<EffectRotate>()->speed = 30;
    // Half a second at 30 degrees per second is 15 degrees. Euler angles are read back in the
    // range 0 to 360, so the turns give 345 and 15, which add up to 360; two equal turns would
    // give 30 or 690.
    h.Step(30, 1.0f / 60);
    EXPECT_NEAR(a->transform()->localEulerAngles().z + b->transform()->localEulerAngles().z, 360,
                1e-2)
        << a->transform()->localEulerAngles().z;
}

TEST_F(EffectTest, LookAtCameraFacesTheMainCameraAfterEverythingMoved) {
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    camGo->transform()->setPosition({0, 5, -10});
    engine::GameObject* label = engine::GameObject::Create("label");
    label->transform()->setPosition({3, 0, 0});
    label->AddComponent<LookAtCamera>();

    h.Step();
    // The expected direction is camera minus label: (0, 5, -10) - (3, 0, 0) = (-3, 5, -10),
    // normalised.
    ExpectNear(label->transform()->forward(), glm::normalize(Vec3(-3, 5, -10)));

    camGo->transform()->setPosition({0, 0, 10});
    // One step after the camera moved is enough, so the facing is worked out anew each frame and
    // not just once at the start.
    h.Step();
    ExpectNear(label->transform()->forward(), glm::normalize(Vec3(-3, 0, 10)));
}

TEST_F(EffectTest, LookAtCameraWithoutACameraLeavesTheObjectAlone) {
    engine::GameObject* label = engine::GameObject::Create("label");
    label->transform()->setLocalEulerAngles({0, 40, 0});
    label->AddComponent<LookAtCamera>();
    // With no camera in the scene the component must get through its updates without one and keep
    // the 40 degrees set above.
    h.Step(3);
    EXPECT_NEAR(label->transform()->localEulerAngles().y, 40, 1e-3);
}

// Sets up eight children, each at x equal to its index, the last being fly_text with its
// CanvasGroup. The distinct positions let the reset test notice children put back in the wrong
// place.
class AnimationEventTest : public EffectTest {
  protected:
    void SetUp() override {
        root = engine::GameObject::Create("DiamondAni", nullptr, false);
        for (int i = 0; i < 8; ++i) {
            auto* c = engine::GameObject::Create(i == 7 ? "fly_text" : "c" + std::to_string(i),
                                                 root->transform());
            c->transform()->setLocalPosition({float(i), 0, 0});
        }
        root->transform()->Find("fly_text")->gameObject()->AddComponent<engine::CanvasGroup>();
        ev = root->AddComponent<AnimationEvent>();
        // Activated only now, so the component wakes with all children named and placed; waking
        // earlier would record the wrong positions.
        root->SetActive(true);
    }
    engine::Transform* Child(int i) { return root->transform()->GetChild(i); }

    engine::GameObject* root = nullptr;
    AnimationEvent* ev = nullptr;
};

TEST_F(AnimationEventTest, ResetPositionPutsTheSevenChildrenBackAndHidesTheEffect) {
    ASSERT_NE(ev->flyText(), nullptr);
    EXPECT_NE(ev->flyTextGroup(), nullptr);
    for (int i = 0; i < 8; ++i)
        Child(i)->setLocalPosition({9, 9, 9});
    engine::AnimationEventData e;
    e.function = "ResetPosition";
    // Goes through the event entry point, so the choice of method by the function name is tested
    // along with the reset.
    ev->OnAnimationEvent(e);
    for (int i = 0; i < 7; ++i)
        ExpectNear(Child(i)->localPosition(), {float(i), 0, 0});
    ExpectNear(Child(7)->localPosition(), {9, 9, 9});  // only the first seven are kept
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(AnimationEventTest, TweenRestartReplaysTheTweenOfThatChildOnly) {
    auto moveOf = [&](int i) {
        // SetAutoKill(false) keeps the tween alive after it finishes. Without it there would be
        // nothing left to restart after the 0.6 s below.
        engine::TweenHandle t =
            engine::TweenLocalMove(Child(i), {float(i), 4, 0}, 0.5f).SetAutoKill(false);
        ev->SetChildTween(i, t);
    };
    moveOf(2);
    moveOf(3);
    h.StepSeconds(0.6f);
    ASSERT_NEAR(Child(2)->localPosition().y, 4, 1e-3);

    engine::AnimationEventData e;
    e.function = "TweenRestart";
    // The event's integer picks the child whose tween is replayed.
    e.intParameter = 2;
    ev->OnAnimationEvent(e);
    h.Step();
    // One frame into a 0.5 s move from 0 to 4 the child is still near the bottom, which tells a
    // restart from a tween left at its end.
    EXPECT_LT(Child(2)->localPosition().y, 1) << "child 2 starts its move again";
    EXPECT_NEAR(Child(3)->localPosition().y, 4, 1e-3) << "child 3 is left at its end";
    h.StepSeconds(0.6f);
    EXPECT_NEAR(Child(2)->localPosition().y, 4, 1e-3);

    ev->TweenRestart(5);  // a child without a tween: nothing happens
    EXPECT_NEAR(Child(5)->localPosition().y, 0, 1e-3);
}

TEST_F(EffectTest, AnAnimationEventWithTooFewChildrenWarnsAndStillResets) {
    engine::GameObject* root = engine::GameObject::Create("short", nullptr, false);
    // Three children instead of seven, none called fly_text. The shortage is logged on waking, the
    // positions that exist are still kept and restored, and flyText stays null.
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("c" + std::to_string(i), root->transform());
    auto* ev = root->AddComponent<AnimationEvent>();
    root->SetActive(true);
    EXPECT_TRUE(h.log().Contains("needs 7"));
    root->transform()->GetChild(1)->setLocalPosition({1, 1, 1});
    ev->ResetPosition();
    ExpectNear(root->transform()->GetChild(1)->localPosition(), {0, 0, 0});
    EXPECT_EQ(ev->flyText(), nullptr);
}

}  // namespace
