#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using engine::test::UiTest;

namespace {

// A 400-wide view over a 1200-wide content anchored at its left edge.
class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* bg = ImageBox("Scroll View", root(), {0, 0}, {400, 300});
        view = bg->rectTransform();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Box("Content", view, {0, 0}, {1200, 300});
        content->setAnchorMin({0, 0.5f});
        content->setAnchorMax({0, 0.5f});
        content->setPivot({0, 0.5f});
        content->setAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->vertical = false;
        scroll->inertia = false;
        row = ImageBox("row", content, {-500, 0}, {100, 100})->gameObject()->AddComponent<Button>();
        row->onClick.AddListener([this] { ++rowClicks; });
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    Button* row = nullptr;
    int rowClicks = 0;
};

TEST_F(ScrollTest, NormalizedPositionMapsTheHiddenLength) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    scroll->setHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3f);
    scroll->setHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollTest, DragMovesTheContentWithinItsBounds) {
    // Drag left by 300 px starting on the row (its centre is 100 px into the view): the scroll
    // view gets the drag, the row no click.
    const Vec2 start(540 - 200 + 100, 960);
    ASSERT_EQ(es().RaycastTop(start), row->gameObject());
    es().Drag(start, start - Vec2(300, 0), 10);
    EXPECT_EQ(rowClicks, 0);
    // The first threshold's worth of movement starts the drag and is not scrolled.
    const float moved = -content->anchoredPosition().x;
    EXPECT_GT(moved, 250);
    EXPECT_LE(moved, 300);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-4f);  // not vertical
    // Far past the end it stops at the edge.
    es().Drag(start, start - Vec2(2000, 0), 20);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
    es().Drag(start, start + Vec2(3000, 0), 20);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
    // A tap on the row is still a click.
    EXPECT_TRUE(es().Click(row->gameObject()));
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(ScrollTest, ValueChangesAreReportedAndInertiaGlides) {
    std::vector<Vec2> values;
    scroll->onValueChanged.AddListener([&](Vec2 v) { values.push_back(v); });
    h.Step();
    scroll->setHorizontalNormalizedPosition(0.5f);
    h.Step();
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back().x, 0.5f, 1e-4f);

    scroll->setHorizontalNormalizedPosition(0);
    scroll->inertia = true;
    const Vec2 start(540, 960);
    es().PointerDown(start);
    h.Step();
    for (int i = 1; i <= 6; ++i) {
        es().PointerMove(start - Vec2(20.0f * i, 0));
        h.Step();
    }
    es().PointerUp(start - Vec2(120, 0));
    h.Step();
    const float released = content->anchoredPosition().x;
    EXPECT_GT(scroll->velocity.x * -1, 100);
    h.Step(10);
    EXPECT_LT(content->anchoredPosition().x, released - 10);  // it glided on
    h.StepSeconds(10);
    EXPECT_EQ(scroll->velocity.x, 0);
    EXPECT_GE(content->anchoredPosition().x, -800 - 1e-3f);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewIsHeldInPlace) {
    content->setSizeDelta({200, 300});
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);
    es().Drag({540, 960}, {540 - 150, 960}, 10);
    h.Step();
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

}  // namespace

namespace {

// The stage list's arrangement: pages as wide as the view placed side by side by local
// position, then the content sized to n pages; the normalized positions b + i(1 - 2b)/(n - 1)
// with b = 0.5 / n must each show one whole page.
TEST_F(UiTest, PagesOfAPagedViewLineUpWithTheViewport) {
    const int n = 3;
    RectTransform* view = Box("Scroll View", root(), {0, 0}, {0, 800});
    view->setAnchorMin({0, 0.5f});
    view->setAnchorMax({1, 0.5f});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->inertia = false;
    RectTransform* content = Box("Content", view, {0, 0}, {0, 0});
    content->setAnchorMin({0, 0});
    content->setAnchorMax({1, 1});
    scroll->content = content;
    RectTransform* tpl = Box("page", root(), {0, 0}, {10, 10});
    tpl->setAnchorMin({0, 0.5f});
    tpl->setAnchorMax({0, 0.5f});
    tpl->setPivot({0, 0.5f});
    tpl->gameObject()->SetActive(false);

    const float w = canvas->rect().width;
    std::vector<RectTransform*> pages;
    for (int i = 1; i <= n; ++i) {
        GameObject* page = Instantiate(tpl->gameObject(), content);
        auto* rt = page->transformAs<RectTransform>();
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, w);
        rt->setLocalPosition({w * static_cast<float>(i - 1), 0, 0});
        page->SetActive(true);
        pages.push_back(rt);
    }
    content->setSizeDelta({n * view->rect().width, view->rect().height});

    const float b = w * 0.5f / (n * view->rect().width);
    for (int i = 0; i < n; ++i) {
        scroll->setHorizontalNormalizedPosition(b + i * (1 - 2 * b) / (n - 1));
        Vec3 pc[4], vc[4];
        pages[static_cast<size_t>(i)]->GetWorldCorners(pc);
        view->GetWorldCorners(vc);
        EXPECT_NEAR(pc[0].x, vc[0].x, 1e-2f) << "page " << i;
        EXPECT_NEAR(pc[2].x, vc[2].x, 1e-2f) << "page " << i;
    }
}

}  // namespace
