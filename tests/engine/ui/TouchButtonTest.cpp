/*
 * A full-screen touch control lies beneath an ordinary button, and the tests check which of the
 * two gets a press and when the touch control lets go. Both write into one log, so a single
 * comparison covers the order of events and the absence of extra ones. Where a gesture is sent
 * piece by piece, a frame is stepped after each pointer event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchButton.h"

using namespace engine;
using engine::test::UiTest;

namespace {

class TouchButtonTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The full-screen control first, so the buttons drawn after it stay on top.
        Image* img = ImageBox("touchScreen", root(), {0, 0}, {0, 0});
        // Anchors at opposite corners stretch the image over its parent, so the size of zero means
        // no margin, not an empty box.
        img->rectTransform()->setAnchorMin({0, 0});
        img->rectTransform()->setAnchorMax({1, 1});
        // Fully transparent, yet it still receives presses.
        img->color = Color::Clear();
        touch = img->gameObject()->AddComponent<TouchButton>();
        touch->onPress.AddListener([this] { log.push_back("press"); });
        touch->onRelease.AddListener([this] { log.push_back("release"); });
        Image* b = ImageBox("setBtn", root(), {0, 700}, {120, 120});
        button = b->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { log.push_back("settings"); });
    }
    TouchButton* touch = nullptr;
    Button* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchButtonTest, PressedOverItReleasedAnywhere) {
    es().PointerDown({100, 100});
    h.Step();
    EXPECT_TRUE(touch->isPressed());
    // The button's centre: 700 above the canvas centre at (540, 960). Dragging onto it must not
    // end the hold.
    es().PointerMove({540, 960 + 700});
    h.Step();
    EXPECT_TRUE(touch->isPressed());
    // Released over the settings button: the touch control lets go, the button is not clicked.
    es().PointerUp({540, 960 + 700});
    h.Step();
    EXPECT_FALSE(touch->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
}

TEST_F(TouchButtonTest, ButtonsAboveItKeepTheirPresses) {
    EXPECT_TRUE(es().Click(button->gameObject()));
    EXPECT_FALSE(touch->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"settings"}));
    log.clear();
    EXPECT_TRUE(es().Click(touch->gameObject()));  // its centre is free
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
}

TEST_F(TouchButtonTest, HidingItWhileHeldReleasesIt) {
    es().PointerDown({100, 100});
    h.Step();
    // Deactivation alone ends the press, with no pointer event or frame; the pointer-up that
    // follows must not log a second release.
    touch->gameObject()->SetActive(false);
    EXPECT_FALSE(touch->isPressed());
    es().PointerUp({100, 100});
    h.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
}

}  // namespace
