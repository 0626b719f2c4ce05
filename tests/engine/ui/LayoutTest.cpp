/*
 * Builds small element trees under the fixture's root, adds layout groups, size fitters and layout
 * elements, and compares the resulting rectangles with sums worked out by hand. Sizes and
 * positions are read only after h.Step(), which is when the groups and fitters have done their
 * work. Positions are checked through world corners, so each expectation is either relative to the
 * container's own top-left corner or counted from the screen centre at (540, 960).
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using engine::test::UiTest;

namespace {

// GetWorldCorners puts the lower-left corner at index 0 and goes on to the top-left, so index 1 is
// the point from which lists and grids fill. World y grows upwards, so later rows have smaller y.
Vec2 TopLeftOf(RectTransform* rt) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    return Vec2(c[1]);
}

TEST_F(UiTest, VerticalListOfRowsGrowsItsContent) {
    RectTransform* content = Box("Content", root(), {0, 0}, {600, 0});
    content->setAnchorMin({0.5f, 1});
    content->setAnchorMax({0.5f, 1});
    content->setPivot({0.5f, 1});
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the 10s take the row width from 600 to 580, the 20s are added to
    // the height.
    list->padding = {10, 10, 20, 20};
    list->spacing = 5;
    list->childForceExpandHeight = false;
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        RectTransform* row = Box("row", content, {0, 0}, {10, 10});
        auto* le = row->gameObject()->AddComponent<LayoutElement>();
        le->preferredHeight = 100;
        rows.push_back(row);
    }
    // An inactive child must take neither a row nor a gap. If it counted, the height would pass
    // the expected 20 + 300 + 10 + 20 = 350.
    RectTransform* hidden = Box("hidden", content, {0, 0}, {10, 10});
    hidden->gameObject()->SetActive(false);
    h.Step();
    EXPECT_FLOAT_EQ(content->rect().height, 20 + 3 * 100 + 2 * 5 + 20);
    const Vec2 top = TopLeftOf(content);
    for (int i = 0; i < 3; ++i) {
        const Vec2 tl = TopLeftOf(rows[i]);
        EXPECT_NEAR(tl.x, top.x + 10, 1e-3f);
        EXPECT_NEAR(tl.y, top.y - 20 - i * 105.0f, 1e-3f);
        EXPECT_FLOAT_EQ(rows[i]->rect().width, 580);  // controlled and expanded across
    }
}

TEST_F(UiTest, TextLinesSizeTheirRowsFromTheFont) {
    RectTransform* box = Box("lines", root(), {0, 0}, {300, 0});
    auto* list = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->childForceExpandHeight = false;
    box->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto* t = Box("t", box, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
    t->fontSize = 40;
    // One "Armed drone" is about 224 wide at size 40, so two cannot share a line of 300. The
    // height of 80 is two lines of 40, which holds only if the text is measured at the width the
    // group gives it, not at its initial 0.
    t->text = "Armed drone Armed drone";  // wraps into two lines at 300
    h.Step();
    EXPECT_FLOAT_EQ(t->rectTransform()->rect().width, 300);
    EXPECT_NEAR(box->rect().height, 80, 0.01f);
}

TEST_F(UiTest, HorizontalRowSharesSpareRoomAmongFlexibleChildren) {
    RectTransform* bar = Box("bar", root(), {0, 0}, {500, 100});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    row->spacing = 10;
    RectTransform* fixed = Box("fixed", bar, {0, 0}, {0, 0});
    fixed->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 90;
    RectTransform* grow = Box("grow", bar, {0, 0}, {0, 0});
    auto* le = grow->gameObject()->AddComponent<LayoutElement>();
    le->preferredWidth = 100;
    le->flexibleWidth = 1;
    h.Step();
    EXPECT_FLOAT_EQ(fixed->rect().width, 90);
    // The preferred widths and the gap use 90 + 100 + 10 = 200 of the 500. The other 300 goes to
    // the only child with a flexible width, which ends at 400.
    EXPECT_FLOAT_EQ(grow->rect().width, 500 - 90 - 10);
    EXPECT_NEAR(TopLeftOf(grow).x, 540 - 250 + 100, 1e-3f);
}

TEST_F(UiTest, GridPlacesTwentyTilesFiveToARowCentred) {
    RectTransform* page = Box("page", root(), {0, 0}, {1080, 1000});
    auto* grid = page->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {180, 180};
    grid->spacing = {20, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    grid->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 20; ++i)
        tiles.push_back(Box("tile", page, {0, 0}, {1, 1}));
    h.Step();
    // Five cells and four gaps make 980, which leaves 50 on either side of the 1080 page.
    const float blockWidth = 5 * 180 + 4 * 20;
    const Vec2 top = TopLeftOf(page);
    EXPECT_NEAR(TopLeftOf(tiles[0]).x, top.x + (1080 - blockWidth) / 2, 1e-3f);
    EXPECT_NEAR(TopLeftOf(tiles[0]).y, top.y, 1e-3f);
    // Tile 6 is the second tile of the second row, so it is one cell plus one gap (200) away from
    // tile 0 on both axes.
    EXPECT_NEAR(TopLeftOf(tiles[6]).x, TopLeftOf(tiles[0]).x + 200, 1e-3f);
    EXPECT_NEAR(TopLeftOf(tiles[6]).y, top.y - 200, 1e-3f);
    EXPECT_EQ(tiles[19]->sizeDelta(), Vec2(180, 180));
    float mn, pr, fl;
    // Axis 1 is the vertical one. Twenty tiles in five columns need four rows, so the preferred
    // height is 780, whatever the page's own 1000.
    grid->CalculateLayoutInput(1, &mn, &pr, &fl);
    EXPECT_FLOAT_EQ(pr, 4 * 180 + 3 * 20);
}

}  // namespace
