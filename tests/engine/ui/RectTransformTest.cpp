/*
 * Checks how anchors, pivot, size delta and anchored position turn into rectangles and world
 * corners, and how writes to local position, world position or offsets turn back into those stored
 * values. No test steps the harness: each getter has to give the up-to-date answer straight after
 * a setter, also when it was the parent that changed. Boxes placed at {0, 0} under the root are
 * centred on screen point (540, 960), which is where the sums in the expectations start. The last
 * test carries the same geometry over to hit testing with rotation and scale.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using engine::test::UiTest;

namespace {

// Compares x and y only; z is ignored.
void ExpectVec(Vec3 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// One row of the placement table. The first five vectors are written to the child, the last two
// are what must come out; `what` is printed when a size check fails.
struct PlacementCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 wantSize;
    Vec2 wantLowerLeft;  // world (screen) position of the lower-left corner
};

// A 400 x 200 parent whose lower-left corner is at screen (100, 300).
class RectPlacement : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

// The parent is pinned by its lower-left corner to the root's lower-left corner, so the expected
// positions can be written as 100 + x and 300 + y.
TEST_P(RectPlacement, CornersFollowAnchorsPivotAndSize) {
    const PlacementCase& c = GetParam();
    RectTransform* parent = Box("parent", root(), {0, 0}, {400, 200});
    parent->setAnchorMin({0, 0});
    parent->setAnchorMax({0, 0});
    parent->setPivot({0, 0});
    parent->setAnchoredPosition({100, 300});

    RectTransform* rt = Box("child", parent, {0, 0}, {0, 0});
    rt->setAnchorMin(c.anchorMin);
    rt->setAnchorMax(c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchored);

    EXPECT_NEAR(rt->rect().width, c.wantSize.x, 1e-3f) << c.what;
    EXPECT_NEAR(rt->rect().height, c.wantSize.y, 1e-3f) << c.what;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are the lower-left and upper-right ones. Together they fix the whole
    // rectangle, as nothing here is rotated.
    ExpectVec(corners[0], c.wantLowerLeft);
    ExpectVec(corners[2], c.wantLowerLeft + c.wantSize);
}

// On each axis the size is the parent's size times the anchor span, plus sizeDelta. With the full
// stretch the width is 400 * 1 - 20 = 380, and with anchors at 25%..75% it is 400 * 0.5 + 0 = 200.
// The pivot then sits at the anchored position, counted from the anchor point: for the centred
// case that is x = 100 + 200, and half the width of 50 is taken off to reach the left edge at 275.
// In aggregate order the fields are anchorMin, anchorMax, pivot, anchored, sizeDelta, wantSize,
// wantLowerLeft.
INSTANTIATE_TEST_SUITE_P(Table, RectPlacement,
                         ::testing::Values(PlacementCase{"centred point anchor",
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {.5f, .5f},
                                                         {0, 0},
                                                         {50, 20},
                                                         {50, 20},
                                                         {100 + 200 - 25, 300 + 100 - 10}},
                                           PlacementCase{"lower-left anchor and pivot",
                                                         {0, 0},
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 5},
                                                         {50, 20},
                                                         {50, 20},
                                                         {110, 305}},
                                           PlacementCase{"top-right anchor, top-right pivot",
                                                         {1, 1},
                                                         {1, 1},
                                                         {1, 1},
                                                         {-10, -5},
                                                         {50, 20},
                                                         {50, 20},
                                                         {100 + 400 - 10 - 50, 300 + 200 - 5 - 20}},
                                           PlacementCase{"full stretch, inset 10",
                                                         {0, 0},
                                                         {1, 1},
                                                         {.5f, .5f},
                                                         {0, 0},
                                                         {-20, -20},
                                                         {380, 180},
                                                         {110, 310}},
                                           PlacementCase{"stretched across the top edge",
                                                         {0, 1},
                                                         {1, 1},
                                                         {.5f, 1},
                                                         {0, 0},
                                                         {0, 40},
                                                         {400, 40},
                                                         {100, 300 + 200 - 40}},
                                           PlacementCase{"anchors at 25%..75% wide, pivot left",
                                                         {.25f, .5f},
                                                         {.75f, .5f},
                                                         {0, .5f},
                                                         {0, 0},
                                                         {0, 30},
                                                         {200, 30},
                                                         {200, 300 + 100 - 15}}));

// The bar is stretched horizontally with a size delta of 0, so its width is the parent's. The
// corner box is tied to the upper-right corner and must move with it while its anchored position
// stays as it was.
TEST_F(UiTest, StretchedChildFollowsItsParentsResize) {
    RectTransform* parent = Box("parent", root(), {0, 0}, {400, 200});
    RectTransform* bar = Box("bar", parent, {0, 0}, {0, 30});
    bar->setAnchorMin({0, 1});
    bar->setAnchorMax({1, 1});
    bar->setPivot({0.5f, 1});
    RectTransform* corner = Box("corner", parent, {-5, -5}, {10, 10});
    corner->setAnchorMin({1, 1});
    corner->setAnchorMax({1, 1});
    corner->setPivot({1, 1});

    // The parent grows around its centre, so its upper-right corner goes to (540 + 300, 960 +
    // 150). Nothing is stepped before the reads below.
    parent->setSizeDelta({600, 300});

    EXPECT_FLOAT_EQ(bar->rect().width, 600);
    // The world position read through Transform is already up to date.
    EXPECT_NEAR(corner->position().x, 540 + 300 - 5, 1e-3f);
    EXPECT_NEAR(corner->position().y, 960 + 150 - 5, 1e-3f);
    EXPECT_EQ(corner->anchoredPosition(), Vec2(-5, -5));
}

// The anchored position is what survives a parent resize, so a write to the local position has to
// be converted at once, using the parent's rectangle at the time of the write.
TEST_F(UiTest, DirectLocalPositionWriteBecomesTheAnchoredPosition) {
    RectTransform* parent = Box("parent", root(), {0, 0}, {400, 200});
    RectTransform* rt = Box("card", parent, {0, 0}, {100, 100});
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    // Anchored to the parent's lower-left corner, which is (-200, -100) in its local space.
    rt->setLocalPosition({250, 0, 0});
    // Local position counts from the parent's pivot, here its centre, and anchored position from
    // the anchor: 250 - (-200) = 450 and 0 - (-100) = 100.
    EXPECT_NEAR(rt->anchoredPosition().x, 450, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 100, 1e-3f);
    // The write keeps its meaning when the parent grows afterwards: the card stays on its anchor.
    rt->setLocalPosition({260, 0, 0});
    // At a width of 800 the lower-left corner lies at -400, so the card keeps its 460 from the
    // anchor and its local x becomes 60 instead of 260.
    parent->setSizeDelta({800, 200});
    EXPECT_NEAR(rt->anchoredPosition().x, 460, 1e-3f);
    EXPECT_NEAR(rt->localPosition().x, -400 + 460, 1e-3f);
}

// A world position places the pivot. The box is 10 wide and high around it, so the lower-left
// corner is 5 less on each axis.
TEST_F(UiTest, WorldPositionWriteIsKept) {
    RectTransform* rt = Box("fly", root(), {0, 0}, {10, 10});
    rt->setPosition({100, 200, 0});
    Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 95, 1e-3f);
    EXPECT_NEAR(c[0].y, 195, 1e-3f);
}

TEST_F(UiTest, SizeAndOffsetsHelpers) {
    RectTransform* parent = Box("parent", root(), {0, 0}, {400, 200});
    RectTransform* rt = Box("rt", parent, {0, 0}, {0, 0});
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 0});
    // The anchors span the parent's full 400, so a width of 300 has to be stored as a size delta
    // of 300 - 400 = -100.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(rt->rect().width, 300);
    EXPECT_FLOAT_EQ(rt->sizeDelta().x, -100);

    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    // offsetMin runs from the lower anchor to the lower-left corner, offsetMax from the upper
    // anchor to the upper-right corner. An inset from the right or top is therefore negative.
    // Setting one must not move the corner that belongs to the other, which is why both are
    // checked after both writes.
    rt->setOffsetMin({10, 20});
    rt->setOffsetMax({-30, -40});
    Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 540 - 200 + 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 960 - 100 + 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 540 + 200 - 30, 1e-3f);
    EXPECT_NEAR(c[2].y, 960 + 100 - 40, 1e-3f);
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -40));

    // Starts from anchors stretched over the full height, yet the result must be exactly 50 high.
    // The parent's top is at 1060, so the box spans 1045 down to 995.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 960 + 100 - 15, 1e-3f);
    EXPECT_NEAR(c[1].y - c[0].y, 50, 1e-3f);
}

// Instantiating under a new parent keeps the anchored values and not the world position. The
// template's centre is at x = 540 - 300 + 100 - 10 = 330; the copy has the same 10 inset from the
// upper-right corner of the larger box, which puts it at 1030.
TEST_F(UiTest, CopyUnderAnotherParentKeepsItsAnchoredPlacement) {
    RectTransform* small = Box("small", root(), {-300, 0}, {200, 200});
    RectTransform* big = Box("big", root(), {300, 0}, {400, 400});
    RectTransform* tpl = Box("template", small, {-10, -10}, {20, 20});
    tpl->setAnchorMin({1, 1});
    tpl->setAnchorMax({1, 1});
    GameObject* copy = Instantiate(tpl->gameObject(), big);
    auto* rt = copy->transformAs<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-10, -10));
    const Vec3 centre = rt->WorldCenter();
    EXPECT_NEAR(centre.x, 540 + 300 + 200 - 10, 1e-3f);
    EXPECT_NEAR(centre.y, 960 + 200 - 10, 1e-3f);
}

// Turned by 90 degrees, the 100 x 50 box covers 25 to each side and 50 up and down. A point 45
// above the centre is then inside and one 45 to the right is outside, the reverse of the unrotated
// box.
TEST_F(UiTest, ScaledAndRotatedElementsHitWhereTheyAppear) {
    RectTransform* rt = Box("arrow", root(), {0, 0}, {100, 50});
    rt->setLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540, 960 + 45}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540 + 45, 960}));
    // The rotation is undone first so that only the zero scale can cause the miss at the centre.
    rt->setLocalEulerAngles({0, 0, 0});
    rt->setLocalScale({1, 0, 1});  // a bar grown from nothing is not there
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {540, 960}));
}

}  // namespace
