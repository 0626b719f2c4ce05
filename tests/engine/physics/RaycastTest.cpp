/*
 * Casts rays through small scenes and checks which collider answers, at what distance, and with
 * what point and normal. No test here runs a step, so each ray has to see colliders as they stand
 * right after being created, turned, moved to another layer or switched off.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics.h"

using namespace physics_test;

namespace {

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderWithPointAndNormal) {
    MakeBox("far", {0, 0, 10}, {2, 2, 2}, false, Body::None);
    MakeSphere("near", {0, 0, 5}, 1.0f, false, Body::None);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The sphere's front is at z 5 - 1 = 4, so a ray of length 3.9 ends just short of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f, hit));
    // Past the sphere the box's near face is met.
    ASSERT_TRUE(Physics::Raycast({0, 0, 7}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "far");
    // From z 7 to the box face at z 9 is 2 units. The direction passed in has length 2, so a
    // distance counted in multiples of it would be 1.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaycastAgainstATurnedBoxUsesItsFaces) {
    GameObject* box = MakeBox("box", {0, 0, 5}, {1, 1, 1}, false, Body::None);
    box->transform()->setLocalEulerAngles({0, 45, 0});  // a corner faces the ray
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-4f);
    // Two faces meet at the struck edge and either may be reported, so only the size of x is
    // checked.
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
}

TEST_F(PhysicsTest, RaycastTriggerLayerAndInsideRules) {
    GameObject* trigger = MakeBox("trigger", {0, 0, 2}, {1, 1, 1}, true, Body::None);
    GameObject* wall = MakeBox("wall", {0, 0, 6}, {1, 1, 1}, false, Body::Kinematic);
    wall->setLayer(3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject(), trigger);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_EQ(hit.rigidbody, wall->GetComponent<Rigidbody>());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, ~(1 << 3),
                                  QueryTriggerInteraction::Ignore));
    // From inside the trigger it is not hit; the wall beyond is.
    ASSERT_TRUE(Physics::Raycast({0, 0, 2}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // Colliders that left the world are not hit.
    wall->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 2}, {0, 0, 1}, 100.0f, hit));
}

}  // namespace
