/*
 * Starts the tween shortcuts on real interface elements, steps simulated time and compares the
 * values midway and at the end. The second test covers the edges: a target out of range, a target
 * destroyed while its tweens run, and a null target.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using engine::test::UiTest;

namespace {

TEST_F(UiTest, ShortcutsAnimateInterfaceValues) {
    Image* bar = ImageBox("bar", root(), {0, 0}, {200, 20});
    bar->type = Image::Type::Filled;
    auto* group = bar->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Text* label = Box("label", root(), {0, 0}, {100, 40})->gameObject()->AddComponent<Text>();
    RectTransform* rt = label->rectTransform();

    TweenFillAmount(bar, 0.25f, 1.0f).SetEase(Ease::Linear);
    TweenFade(group, 1.0f, 0.5f).SetEase(Ease::Linear);
    TweenFade(label, 0.0f, 0.5f).SetEase(Ease::Linear);
    TweenColor(bar, Color::Red(), 0.5f);
    TweenAnchorPosX(rt, 300, 0.5f).SetEase(Ease::Linear);
    TweenSizeDelta(rt, {10, 10}, 0.5f);
    // Half of the 0.5 s tweens and a quarter of the 1 s fill. The fill runs from 1 towards 0.25,
    // so it is near 1 - 0.75 * 0.25 = 0.8125, and x is near 150. The tolerances allow for frames
    // that do not land exactly on 0.25 s.
    h.StepSeconds(0.25f);
    EXPECT_NEAR(bar->fillAmount(), 1 - 0.75f * 0.25f, 0.02f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
    EXPECT_NEAR(label->color.a, 0.5f, 0.04f);
    EXPECT_NEAR(rt->anchoredPosition().x, 150, 10);
    // Now 1.25 s in, past the longest tween, so the end values must be exact.
    h.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
    EXPECT_EQ(bar->color, Color::Red());
    EXPECT_EQ(rt->anchoredPosition(), Vec2(300, 0));
    EXPECT_EQ(rt->sizeDelta(), Vec2(10, 10));
}

TEST_F(UiTest, ShortcutsStopWithTheirTargetAndFillEndsAreClamped) {
    Image* bar = ImageBox("bar", root(), {0, 0}, {200, 20});
    TweenFillAmount(bar, 3.0f, 0.2f);
    h.StepSeconds(0.5f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    bar->setFillAmount(0);
    TweenFillAmount(bar, 1.0f, 1.0f);
    TweenAnchorPosY(bar->rectTransform(), 100, 1.0f);
    h.Step();
    // Both tweens still have most of their second to run, so a late write to the image would
    // happen during the steps below.
    Destroy(bar->gameObject());
    h.StepSeconds(1.5f);  // nothing touches the destroyed image
    // The cast picks the Graphic overload; a null target gives an inactive tween.
    EXPECT_FALSE(TweenFade(static_cast<Graphic*>(nullptr), 1, 1).IsActive());
}

}  // namespace
