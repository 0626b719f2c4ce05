/*
 * Plays two videos in a row through the same manager, one closed by a click and one left to run
 * out, and compares the rewards recorded after each. Since the second follows an unpaid one, it
 * also shows that an early close does not stop later videos from paying. Time advances only
 * through the harness steps, which are chosen to fit the load delay and video length set in SetUp.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "plugins/ads/IronSource.h"
#include "tests/game/ads/AdsTestFixture.h"

using namespace Script::Utils;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The whole way from a button's request to the reward, over the desktop's own ad overlay.
class LocalVideoRewardTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920, true);
        // The waits below depend on these two values: WaitForVideo allows 2 seconds for a load of
        // 0.5, and the second video is given 2.2 seconds for a length of 2.
        engine::Settings::Override("ads.loadDelaySeconds", "0.5");
        engine::Settings::Override("ads.videoSeconds", "2");
        AdsSeams::Use(std::make_shared<Script::Utils::test::RecordingSeams>(&rewards));
        AdsSeams::UseAnalytics(std::make_shared<Quiet>());
        plugins::ads::IronSource::Agent().init("key",
                                               {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
    }
    ShowRewardedVideoManager2& manager() { return ShowRewardedVideoManager2::Instance(); }
    bool WaitForVideo() {
        return h.StepUntil([&] { return manager().RewardVideoIsReady(); }, 2.0f);
    }
    // Swallows the analytics reports, which this test does not examine, so they do not go to the
    // default analytics.
    struct Quiet : AdsAnalytics {
        void FlurryLogEvent(const std::string&) override {}
        void AdvPageShow(const std::string&, bool, bool) override {}
        void AdvShowClick(const std::string&, bool) override {}
        void AdvContentShow(const std::string&, bool) override {}
        void AdvContentClick(const std::string&, bool) override {}
        void AdvClose(const std::string&, bool) override {}
    };
    std::vector<REWARD_TYPE> rewards;
};

TEST_F(LocalVideoRewardTest, ClosingTheOverlayEarlyPaysNothingWatchingItPays) {
    ASSERT_TRUE(WaitForVideo());
    manager().ShowAdVideo(REWARD_TYPE::DOUBLE);
    h.Step();
    ASSERT_TRUE(h.Click("AdOverlay/Video/Close"));
    // Three seconds is longer than the whole video, so a reward wrongly paid at its normal end
    // would have arrived by now.
    h.StepSeconds(3);
    EXPECT_THAT(rewards, IsEmpty());
    EXPECT_TRUE(h.log().Contains("ShowRewardedVideoManager2 CLOSE Reward not GET"));

    ASSERT_TRUE(WaitForVideo());
    manager().ShowAdVideo(REWARD_TYPE::OFFLINE);
    h.StepSeconds(2.2f);
    // Nobody clicked this time: the overlay has to disappear by itself once the video has run out.
    EXPECT_EQ(h.Object("AdOverlay"), nullptr);
    EXPECT_THAT(rewards, ElementsAre(REWARD_TYPE::OFFLINE));
}

}  // namespace
