/*
 * Checks how a root canvas turns screen pixels into its own units, and how points, anchored
 * elements and nested canvases follow that scale. Each test sets the screen size and runs h.Step()
 * before it reads scales or corners. The expected numbers rest on a 1080 x 1920 reference size, so
 * a 540 x 960 screen gives a scale of 0.5.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using engine::test::UiTest;

namespace {

struct ScaleCase {
    int w, h;
    // 0 scales by width alone, 1 by height alone. At 1080 x 2340 these give 1080 / 1080 = 1 and
    // 2340 / 1920 = 1.21875.
    float match;
    float wantScale;
    // Screen size divided by the scale, so 1080 / 1.21875 = 886.15 units wide.
    Vec2 wantCanvas;
};

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, RootCanvasFillsTheScreenInCanvasUnits) {
    const ScaleCase& c = GetParam();
    scaler->matchWidthOrHeight = c.match;
    Screen::SetResolution(c.w, c.h, true);
    h.Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.wantScale, 1e-4f);
    EXPECT_NEAR(canvas->rect().width, c.wantCanvas.x, 0.05f);
    EXPECT_NEAR(canvas->rect().height, c.wantCanvas.y, 0.05f);
    // The canvas covers the screen exactly.
    Vec3 corners[4];
    // Corner 0 is the lower left and corner 2 the upper right, both in screen pixels.
    root()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[0].y, 0, 1e-3f);
    EXPECT_NEAR(corners[2].x, static_cast<float>(c.w), 1e-2f);
    EXPECT_NEAR(corners[2].y, static_cast<float>(c.h), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScaleCase{540, 960, 0.0f, 0.5f, {1080, 1920}},
                      ScaleCase{540, 960, 1.0f, 0.5f, {1080, 1920}},
                      ScaleCase{1080, 2340, 0.0f, 1.0f, {1080, 2340}},
                      ScaleCase{1080, 2340, 1.0f, 2340.0f / 1920.0f, {886.15f, 1920}},
                      // Halfway on a log scale: sqrt(1 * 2340 / 1920).
                      ScaleCase{1080, 2340, 0.5f, 1.10397f, {978.29f, 2119.62f}}));

TEST_F(UiTest, ScreenAndCanvasPointsConvertBothWays) {
    Screen::SetResolution(540, 960, true);
    h.Step();
    // Canvas points count from the screen's centre, so the upper right is (540 - 270) / 0.5 = 540
    // across and (960 - 480) / 0.5 = 960 up.
    EXPECT_EQ(canvas->ScreenToCanvasPoint({270, 480}), Vec2(0, 0));
    const Vec2 p = canvas->ScreenToCanvasPoint({540, 960});
    EXPECT_NEAR(p.x, 540, 1e-3f);
    EXPECT_NEAR(p.y, 960, 1e-3f);
    const Vec2 s = canvas->CanvasToScreenPoint({-540, -960});
    EXPECT_NEAR(s.x, 0, 1e-3f);
    EXPECT_NEAR(s.y, 0, 1e-3f);
}

TEST_F(UiTest, ElementAnchoredToTheTopStaysThereOnATallerScreen) {
    // A width of 0 between anchors at x = 0 and x = 1 means as wide as the parent.
    RectTransform* bar = Box("topBar", root(), {0, -50}, {0, 100});
    bar->setAnchorMin({0, 1});
    bar->setAnchorMax({1, 1});
    Screen::SetResolution(1080, 2340, true);
    h.Step();
    Vec3 c[4];
    bar->GetWorldCorners(c);
    // The centre lies 50 below the top edge, so the bar runs from 2340 down to 2240.
    EXPECT_NEAR(c[1].y, 2340, 1e-2f);
    EXPECT_NEAR(c[0].y, 2240, 1e-2f);
    EXPECT_NEAR(c[2].x, 1080, 1e-2f);
}

TEST_F(UiTest, NestedCanvasTakesItsRootsScaleAndCanOverrideSorting) {
    RectTransform* inner = Box("inner", root(), {0, 0}, {100, 100});
    Canvas* nested = inner->gameObject()->AddComponent<Canvas>();
    Screen::SetResolution(540, 960, true);
    h.Step();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
    EXPECT_FLOAT_EQ(nested->scaleFactor(), 0.5f);
    // A nested canvas sorts with its root until overrideSorting is set; its own sortingOrder
    // counts from then on.
    canvas->sortingOrder = 3;
    EXPECT_EQ(nested->renderOrder(), 3);
    nested->overrideSorting = true;
    nested->sortingOrder = 7;
    EXPECT_EQ(nested->renderOrder(), 7);
}

}  // namespace
