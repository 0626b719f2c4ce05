#include "game/framework/FPSCounter.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GUI.h"

namespace {

class FPSCounterTest : public engine::test::EngineTest {};

TEST_F(FPSCounterTest, ShowsTheRateOfEachSecondInTheBottomRightCorner) {
    auto* counter = engine::GameObject::Create("fps")->AddComponent<FPSCounter>();
    // Quarter-second frames: the first window counts the three frames before the one that
    // closes it; every later window starts with that closing frame.
    h.Step(4, 0.25f);
    EXPECT_EQ(counter->fps, "FPS: 3.00");
    h.Step(4, 0.25f);
    EXPECT_EQ(counter->fps, "FPS: 4.00");

    const auto& labels = engine::GUI::lastFrameLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "FPS: 4.00");
    EXPECT_EQ(labels[0].rect, (engine::Rect{980, 1875, 100, 20}));

    engine::Screen::SetResolution(720, 1280, true);
    h.Step(1, 0.1f);
    EXPECT_EQ(engine::GUI::lastFrameLabels().at(0).rect, (engine::Rect{620, 1235, 100, 20}));
}

}  // namespace
