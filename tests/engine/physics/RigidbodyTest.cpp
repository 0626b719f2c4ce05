/*
 * Checks how a body turns velocity, gravity and forces into movement, and how physics components
 * come into being by type name or by copying. The movement tests run fixed steps of 0.02 s and
 * compare with sums done by hand. The type test works on bare components and runs no step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

using namespace physics_test;

namespace {

TEST_F(PhysicsTest, BodiesMoveByVelocityAndGravityEachFixedStep) {
    GameObject* shot = GameObject::Create("shot");
    auto* rb = shot->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 60};
    GameObject* falling = GameObject::Create("falling");
    auto* fb = falling->AddComponent<Rigidbody>();
    GameObject* held = GameObject::Create("held");
    auto* kb = held->AddComponent<Rigidbody>();
    kb->isKinematic = true;
    kb->velocity = {5, 0, 0};

    h.Step(5, kStep);
    // Five steps of 0.02 s make 0.1 s, and 60 * 0.1 = 6.
    EXPECT_NEAR(shot->transform()->position().z, 6.0f, 1e-4f);
    // Gravity by default, applied before the position moves each step.
    EXPECT_NEAR(fb->velocity.y, -9.81f * 0.1f, 1e-4f);
    // After step k the speed is 9.81 * 0.02 * k, so the fall adds up 1+2+3+4+5 = 15 such parts.
    // Moving before applying gravity would give 0+1+2+3+4 = 10 instead.
    EXPECT_NEAR(falling->transform()->position().y, -9.81f * kStep * kStep * 15.0f, 1e-4f);
    // A kinematic body keeps its place although it has both a velocity and the default gravity
    // setting.
    EXPECT_EQ(held->transform()->position(), Vec3(0.0f));
}

TEST_F(PhysicsTest, BodyUnderAMovedParentMovesInWorldSpace) {
    GameObject* gun = GameObject::Create("gun");
    gun->transform()->setLocalPosition({0, 1, 0});
    gun->transform()->setLocalEulerAngles({0, 90, 0});
    GameObject* shot = GameObject::Create("shot", gun->transform());
    auto* rb = shot->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // The parent is turned 90 degrees about y, so a velocity read in its frame would carry the
    // shot along x. Read in the world it gives z = 10 * 0.2 = 2 and leaves the height at the
    // parent's 1.
    rb->velocity = {0, 0, 10};
    h.Step(10, kStep);
    EXPECT_NEAR(shot->transform()->position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(shot->transform()->position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForcesScaleByMassAndImpulsesApplyAtOnce) {
    GameObject* go = GameObject::Create("body");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2;
    rb->AddForce({10, 0, 0}, ForceMode::Impulse);
    // An impulse changes velocity by 10 / 2 = 5 inside the call, before any step has run.
    EXPECT_FLOAT_EQ(rb->velocity.x, 5.0f);
    rb->AddForce({0, 100, 0});
    h.Step(1, kStep);
    EXPECT_NEAR(rb->velocity.y, 1.0f, 1e-5f);  // 100 / 2 * 0.02
    h.Step(1, kStep);
    EXPECT_NEAR(rb->velocity.y, 1.0f, 1e-5f);  // a force lasts one step
}

TEST_F(PhysicsTest, ScenesCreateBodiesAndCollidersByName) {
    RegisterPhysicsTypes();
    FieldContext ctx;
    const TypeInfo* sphere = TypeRegistry::Find("SphereCollider");
    ASSERT_NE(sphere, nullptr);
    auto c = sphere->create();
    sphere->FindField("radius")->read(*c, Json(0.15), ctx);
    sphere->FindField("isTrigger")->read(*c, Json(true), ctx);
    sphere->FindField("center")->read(*c, Json::array({0, 1, 0}), ctx);
    auto* sc = dynamic_cast<SphereCollider*>(c.get());
    ASSERT_NE(sc, nullptr);
    EXPECT_FLOAT_EQ(sc->radius, 0.15f);
    EXPECT_TRUE(sc->isTrigger);
    EXPECT_EQ(sc->center, Vec3(0, 1, 0));

    const TypeInfo* box = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    auto b = box->create();
    box->FindField("size")->read(*b, Json::array({1, 2, 3}), ctx);
    EXPECT_EQ(dynamic_cast<BoxCollider&>(*b).size, Vec3(1, 2, 3));
    // A value of the wrong JSON kind must raise LoadError.
    EXPECT_THROW(box->FindField("size")->read(*b, Json("big"), ctx), LoadError);

    const TypeInfo* body = TypeRegistry::Find("Rigidbody");
    ASSERT_NE(body, nullptr);
    auto r = body->create();
    body->FindField("useGravity")->read(*r, Json(false), ctx);
    body->FindField("isKinematic")->read(*r, Json(true), ctx);
    EXPECT_FALSE(dynamic_cast<Rigidbody&>(*r).useGravity);
    EXPECT_TRUE(dynamic_cast<Rigidbody&>(*r).isKinematic);
}

TEST_F(PhysicsTest, InstantiatedCopiesEnterTheWorldOnTheirOwn) {
    GameObject* sensor = MakeBox("sensor", {0, 0, 0}, {1, 1, 1}, true, Body::None);
    GameObject* original = MakeSphere("shot", {0, 0, 0}, 0.1f, false, Body::Kinematic);
    Steps(1);
    GameObject* copy = Instantiate(original);
    copy->setName("copy");
    Steps(1);
    // The copy starts on the same spot as the original, yet each is reported once under its own
    // name. The two never report each other because neither is a trigger.
    EXPECT_EQ(Rec(sensor)->enters, (std::vector<std::string>{"shot", "copy"}));
    Destroy(original);
    Steps(2);
    // With the original gone, the copy's collider must belong to the copy's own body, not to the
    // one it was cloned from.
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->attachedRigidbody(),
              copy->GetComponent<Rigidbody>());
}

}  // namespace
