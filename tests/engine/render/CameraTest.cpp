/*
 * Checks how a camera maps between world, viewport and screen, and which camera counts as the main
 * one. Points are projected and then brought back by rays and inverse calls, or compared with
 * values worked out by hand. Each test starts from a portrait screen of 1080 by 1920, so the
 * screen centre is (540, 960) in the expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class CameraTest : public test::EngineTest {
  protected:
    void SetUp() override { Screen::SetResolution(1080, 1920, true); }
    // The default tag makes the camera a candidate for Camera::main(). The camera belongs to its
    // game object, so the returned pointer is valid only as long as that lives.
    Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        return go->AddComponent<Camera>();
    }
};

// Removes from v its part along the ray and measures the rest, which is right only for a direction
// of length 1. From the origin along z, point (3, 4, 5) leaves (3, 4, 0), so 5. Points behind the
// origin are measured as well.
float DistanceToRay(const Ray& r, const Vec3& p) {
    const Vec3 v = p - r.origin;
    return glm::length(v - r.direction * glm::dot(v, r.direction));
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTripInPortrait) {
    Camera* cam = MakeCamera("Main Camera");
    // The battle view: up and behind, looking down at 30 degrees.
    cam->transform()->setPosition(Vec3(0, 10.69f, -7.85f));
    cam->transform()->setEulerAngles(Vec3(30, 0, 0));
    EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);

    for (const Vec3& p :
         {Vec3(0, 0, 0), Vec3(2, 1, 5), Vec3(-3, 0.5f, 10), Vec3(1, -1, 3), Vec3(0, 4, 20)}) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0) << "in front of the camera";
        const Ray ray = cam->ScreenPointToRay(s);
        EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
        // DistanceToRay treats the ray as a full line, so this makes sure that the point lies
        // ahead.
        EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0);
        // Needs the depth in s.z to choose one point along the ray.
        const Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT(glm::length(back - p), 1e-3f);
    }
    // The ray through the centre of the screen is the camera's forward axis.
    const Ray centre = cam->ScreenPointToRay(Vec3(540, 960, 0));
    EXPECT_NEAR(glm::dot(centre.direction, cam->transform()->forward()), 1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(glm::length(centre.origin - cam->transform()->position()), cam->nearClipPlane,
                1e-4f);
}

// With 60 degrees of vertical view, a point 10 ahead and 5.77 up lies on the top edge, y = 1920.
// Sideways the limit shrinks by the aspect 0.5625 to about 3.25, which is x = 1080.
TEST_F(CameraTest, ScreenOriginIsBottomLeftAndTheFieldOfViewIsVertical) {
    Camera* cam = MakeCamera("cam");
    const float d = 10.0f;
    const float t = std::tan(30.0f * mathf::kDeg2Rad);  // half of 60 degrees
    const Vec3 top = cam->WorldToScreenPoint(Vec3(0, t * d, d));
    EXPECT_NEAR(top.x, 540, 1e-3f);
    EXPECT_NEAR(top.y, 1920, 1e-2f);
    // z is the distance along the view axis, not a value scaled to 0..1.
    EXPECT_NEAR(top.z, d, 1e-5f);
    const Vec3 right = cam->WorldToScreenPoint(Vec3(t * cam->aspect() * d, 0, d));
    EXPECT_NEAR(right.x, 1080, 1e-2f);
    const Vec3 lowLeft = cam->WorldToScreenPoint(Vec3(-1, -1, d));
    EXPECT_LT(lowLeft.x, 540);
    EXPECT_LT(lowLeft.y, 960);
}

// Keeps the matrices used for drawing in step with the separate point conversions, for both
// projections.
TEST_F(CameraTest, TheProjectionMatrixAgreesWithTheScreenMath) {
    Camera* cam = MakeCamera("cam");
    cam->transform()->setPosition(Vec3(1, 3, -6));
    cam->transform()->setEulerAngles(Vec3(20, -15, 0));
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 4;
        const Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (const Vec3& p : {Vec3(0, 0, 0), Vec3(2, 1, 4), Vec3(-1, 2, 8)}) {
            const Vec4 clip = vp * Vec4(p, 1);
            const Vec3 ndc = Vec3(clip) / clip.w;
            const Vec3 v = cam->WorldToViewportPoint(p);
            // Viewport coordinates run from 0 to 1 and clip space from -1 to 1, so 0.75
            // corresponds to 0.5.
            EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f) << (ortho ? "ortho" : "perspective");
            EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f);
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
    }
}

TEST_F(CameraTest, OrthographicViewportRectAndTargetTexture) {
    Camera* cam = MakeCamera("cam");
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // orthographicSize is half the visible height, so with size 5 the point at y = 5 is on the top
    // edge.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 5, 3)).y, 1920, 1e-2f);
    const Ray r = cam->ScreenPointToRay(Vec3(100, 200, 0));
    EXPECT_NEAR(glm::dot(r.direction, kVecForward), 1.0f, 1e-6f);
    // Orthographic rays are parallel to the view axis, so going along one does not change the
    // screen position.
    EXPECT_NEAR(cam->WorldToScreenPoint(r.GetPoint(7)).x, 100, 1e-2f);

    cam->orthographic = false;
    cam->rect = Rect{0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 540);
    // The right half begins at 540 and is 540 wide, so its centre is 540 + 270 = 810, still
    // counted from the whole screen's left edge.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 0, 5)).x, 810, 1e-3f);

    cam->rect = Rect{0, 0, 1, 1};
    cam->targetTexture = std::make_shared<RenderTexture>(512, 256);
    EXPECT_EQ(cam->pixelWidth(), 512);
    EXPECT_EQ(cam->pixelHeight(), 256);
    // With a target texture, its size replaces the screen's: 512 / 256 = 2.
    EXPECT_NEAR(cam->aspect(), 2.0f, 1e-6f);
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 0, 5)).y, 128, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* preview = MakeCamera("preview", "Untagged");
    // Made first and given a depth of its own, but without the tag it must not become the main
    // camera.
    preview->depth = 5;
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // preview is listed after first although it was created earlier, because of its depth. second
    // is left out since its object is inactive.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, preview}));
    Destroy(first->gameObject());
    // The frame step lets the destruction take effect before the lists are checked.
    h.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{preview}));
}

}  // namespace
