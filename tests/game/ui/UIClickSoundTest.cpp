// Click sounds of the interface's buttons, on the controller's shared audio source.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/ui/UIClickSound.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;

// Puts the click sound component on two home-screen buttons of the canvas built in code and
// presses them through the harness. The tests then read the clip, play state and play time of the
// one AudioSource on the canvas.
class UIClickSoundTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartInterface();
        source = canvasGo->GetComponent<engine::AudioSource>();
        for (const char* path : {"startPanel/rankBtn", "startPanel/noAdBtn"})
            At(path)->AddComponent<UIClickSound>();
        // The controller's first frame leaves this button hidden, and the restart test has to
        // click it.
        At("startPanel/noAdBtn")->SetActive(true);
        h.Step(1);  // their first frame
    }
    bool ClickOn(const char* path) {
        const bool clicked = h.Click(std::string("Canvas/") + path);
        h.Step(1);
        return clicked;
    }

    engine::AudioSource* source = nullptr;
};

TEST_F(UIClickSoundTest, AClickPlaysEntryThirteenOnTheControllersSource) {
    auto* sound = At("startPanel/rankBtn")->GetComponent<UIClickSound>();
    EXPECT_EQ(sound->soundPlayer.get(), source);
    ASSERT_TRUE(ClickOn("startPanel/rankBtn"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, res->sounds[13]);
    EXPECT_FALSE(source->loop);
}

TEST_F(UIClickSoundTest, NothingSoundsWithSoundOffUntilItIsSwitchedOn) {
    // The same component stays in place for both clicks, so the setting has to be read at the
    // click, not once at the start.
    Player().soundOn = 0;
    ASSERT_TRUE(ClickOn("startPanel/rankBtn"));
    EXPECT_FALSE(source->isPlaying());
    Player().soundOn = 1;
    ASSERT_TRUE(ClickOn("startPanel/rankBtn"));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(UIClickSoundTest, ASecondButtonRestartsTheSharedClick) {
    ASSERT_TRUE(ClickOn("startPanel/rankBtn"));
    // The fixture's clips last one second, so after 0.3 s the first click is still playing. A time
    // under 0.1 s afterwards can then only mean a restart.
    h.StepSeconds(0.3f);
    ASSERT_GT(source->time(), 0.2f);
    ASSERT_TRUE(ClickOn("startPanel/noAdBtn"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f);
}

TEST_F(UIClickSoundTest, AnObjectWithoutAButtonGetsNothing) {
    // This object is a plain text, and the frame gives the component its chance to look for a
    // button.
    auto* sound = At("Panel/star/count")->AddComponent<UIClickSound>();
    h.Step(1);
    EXPECT_EQ(sound->soundPlayer.get(), nullptr);
}

}  // namespace
