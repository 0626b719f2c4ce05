// The upgrade popup: 60 diamonds for a rewarded video, with the standard checks first.
#include "game/ui/UpgradePopup.h"

#include <gtest/gtest.h>

#include "engine/ui/MessageBox.h"
#include "game/framework/EventMgr.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace {

using Script::Utils::REWARD_TYPE;

// Opens the popup by activating its hidden root, then presses its buttons and reads the reports,
// the button's look and the player's diamonds. A finished video only yields a reward type; the
// payment is made by OnWatchAdsCallback, which the test calls itself in the controller's place.
// Closing the popup pays nothing.
class UpgradePopupTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        root = HiddenRoot("UpgradePopup", canvas->transform());
        VideoButtonAt(root, "watchAds_button");
        Add<engine::Button>(root, "close_button");
        popup = root->AddComponent<UpgradePopup>();
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    UpgradePopup* popup = nullptr;
};

TEST_F(UpgradePopupTest, OpeningLogsTheEventAndShowsTheVideoState) {
    root->SetActive(true);
    EXPECT_EQ(Only(Reports(), "event"), std::vector<std::string>{"event ITEMUPGRADE"});
    EXPECT_EQ(ButtonLook(root, "watchAds_button"), "unready");
    EXPECT_EQ(TextOf(root, "watchAds_button/text"), "No video now. Try later.");
    // The popup is already open, so the button must follow the event at once, without being
    // reopened.
    Quorl_Framework::EventMgr::Dispatch(Quorl_Framework::EventType::RewardVideoState, true);
    EXPECT_EQ(ButtonLook(root, "watchAds_button"), "ready");
    EXPECT_EQ(TextOf(root, "watchAds_button/text"), "Watch to Claim");
}

TEST_F(UpgradePopupTest, WatchedVideoPaysSixtyDiamondsAndCloses) {
    ads->MakeVideoReady();
    root->SetActive(true);
    // Drops the report sent on opening, leaving just those of the press.
    Reports();
    const int before = user().diamaond;
    Press(root, "watchAds_button");
    EXPECT_EQ(Only(Reports(), "click"), std::vector<std::string>{"click ITEMUPGRADE video"});
    ASSERT_TRUE(ads->videoShowing());
    ads->FinishVideo();
    h.Step();
    // The video must arrive as UPGRADE2, not UPGRADE. The fixture merely collects the type, so
    // nothing has been paid yet.
    ASSERT_EQ(rewards, std::vector<REWARD_TYPE>{REWARD_TYPE::UPGRADE2});
    popup->OnWatchAdsCallback();
    // Measured against the balance before the press, so the test does not depend on the starting
    // amount.
    EXPECT_EQ(user().diamaond, before + 60);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(UpgradePopupTest, NoNetworkOrNoVideoKeepsThePopupOpen) {
    root->SetActive(true);
    SetOnline(false);
    Press(root, "watchAds_button");
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].message,
              "Network unavailable. Please check your connection and try again.");
    // With the network back there is still no video, since none was made ready. This covers the
    // second refusal, which reports no click either.
    SetOnline(true);
    Reports();
    Press(root, "watchAds_button");
    EXPECT_TRUE(Only(Reports(), "click").empty());
    // Counts both presses: neither the offline one nor the one without a video may start a show.
    EXPECT_EQ(ads->videoShows(), 0);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(UpgradePopupTest, CloseHidesWithoutPaying) {
    root->SetActive(true);
    // Taken while the popup is open, so a payment made by closing it would show.
    const int before = user().diamaond;
    Press(root, "close_button");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(user().diamaond, before);
}

}  // namespace
