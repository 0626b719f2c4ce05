/*
 * Drives the rate prompt through the shipped interface, moving the player's chapter, showing the
 * home screen and then checking both the panels among the root objects and the flag kept in
 * PlayerPrefs.
 */
#include "game/ui/RatePrompt.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publisher/RatePanelController.h"
#include "game/ui/PromoPaths.h"
#include "tests/game/ui/UiControllerFixture.h"

namespace {

using hudtest::HudTest;

class RatePromptTest : public HudTest {
  protected:
    static int Panels() {
        int n = 0;
        for (engine::GameObject* root : engine::Engine::Get().RootObjects())
            n += root->GetComponent<RatePanelController>() != nullptr;
        return n;
    }
};

// The home screen offers the prompt at C_RatePanelLevel + 1 only, and once per installation.
TEST_F(RatePromptTest, TheHomeScreenOffersThePromptOnceAtTheLevelAfterTheSetting) {
    // With the setting at 10, chapter 10 must offer nothing and chapter 11 must offer the prompt.
    // Both values are set before the interface starts, so its first home screen already sees them.
    Dm().C_RatePanelLevel = 10;
    Player().chapter = 10;
    StartShippedInterface();
    h.Step(2);
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kShownKey, 0), 0);

    Player().chapter = 11;
    ui->ShowStartPanel();
    h.Step(2);
    EXPECT_EQ(Panels(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kShownKey, 0), 1);

    // Closed, and never offered again, not even at the same level.
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Click(PromoPaths::kRateClose));
    h.StepSeconds(0.5f);
    EXPECT_FALSE(RatePanelController::isShowing());
    ui->ShowStartPanel();
    h.Step(2);
    EXPECT_EQ(Panels(), 0);
}

}  // namespace
