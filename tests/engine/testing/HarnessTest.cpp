/*
 * Loads small data scenes through the harness and checks what other tests rely on: a click
 * succeeds just when the button's listener ran, touch input waits for the next frame, and paths
 * find objects and their texts. The fixture points the assets path at the test data and then loads
 * scene 0; the splash case repeats that order with a folder of its own.
 */
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchButton.h"

namespace engine {
namespace {

class HarnessTest : public test::EngineTest {
  protected:
    void SetUp() override {
        Application::setAssetsPath(GAPSHOT_SOURCE_DIR "/tests/engine/testing/data");
        h.LoadScene(0);
    }
};

TEST_F(HarnessTest, ClicksReachOnlyWhatAPlayerCouldTouch) {
    int clicks = 0;
    // The three buttons share one counter, so a click that lands on a different button from the
    // one named still shows up in the count.
    for (const char* path : {"Canvas/Home/Start", "Canvas/Home/Hidden", "Canvas/Home/Cover/Under"})
        h.Object(path)->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    struct Case {
        const char* path;
        bool clicked;
    };
    const Case cases[] = {
        {"Canvas/Home/Start", true},         // the label on it does not take the pointer
        {"/Canvas/Home/Start", true},        // a leading slash is the same path
        {"Canvas/Home/Hidden", false},       // inactive
        {"Canvas/Home/Cover/Under", false},  // a later sibling lies over it
        {"Canvas/Home/Missing", false},
    };
    for (const auto& c : cases) {
        const int before = clicks;
        EXPECT_EQ(h.Click(c.path), c.clicked) << c.path;
        // The return value and the listener must agree: true comes with exactly one call, false
        // with none.
        EXPECT_EQ(clicks - before, c.clicked ? 1 : 0) << c.path;
    }
}

TEST_F(HarnessTest, TouchPressAndReleaseArriveOnTheNextFrame) {
    auto* touch = h.Object("Canvas/touchScreen")->GetComponent<TouchButton>();
    int presses = 0, releases = 0;
    touch->onPress.AddListener([&] { ++presses; });
    touch->onRelease.AddListener([&] { ++releases; });
    h.PressTouch();
    // Nothing has been stepped yet, so the press is still waiting.
    EXPECT_FALSE(touch->isPressed());
    h.Step();
    EXPECT_TRUE(touch->isPressed());
    EXPECT_EQ(presses, 1);
    h.ReleaseTouch();
    EXPECT_EQ(releases, 0);
    h.Step();
    EXPECT_FALSE(touch->isPressed());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(HarnessTest, ReadsTextsByPath) {
    EXPECT_EQ(h.TextAt("Canvas/Home/Start/Label"), "Play");
    // The text sits on the Label child; the button's own path does not search its children.
    EXPECT_EQ(h.TextAt("Canvas/Home/Start"), "");
    EXPECT_EQ(h.Object("Canvas/Home/Nope"), nullptr);
}

// The shipped start scene holds game components; the engine's own check uses its splash alone.
TEST(StartScene, ASplashStartSceneLoadsWithItsSplash) {
    test::Harness h;
    Application::setAssetsPath(GAPSHOT_SOURCE_DIR "/tests/engine/testing/data/splash");
    h.LoadScene(0);
    h.Step(3);
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
    // Ends the test here on null, because the next line dereferences the object.
    ASSERT_NE(h.Object("Canvas/Splash"), nullptr);
    EXPECT_TRUE(h.Object("Canvas/Splash")->activeInHierarchy());
    EXPECT_EQ(h.TextAt("Canvas/Splash/Title"), "Gapshot");
}

}  // namespace
}  // namespace engine
