/*
 * Takes the rewarded-video manager through the network's events and checks what it pays, resumes
 * and reports. ShowAdVideo stores the requested type in rewardHandle; the network's reward event
 * sets isReward, and the close that follows pays that type through AdsSeams. A close without a
 * reward pays nothing. Tests step the engine after sending events, before looking at their
 * effects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsTestFixture.h"
#include "game/ads/ShowRewardedVideoManager2.h"

using namespace Script::Utils;
using Script::Utils::test::AdsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RewardedVideoTest : public AdsTest {
  protected:
    ShowRewardedVideoManager2& manager() { return ShowRewardedVideoManager2::Instance(); }
    // A video of this type on screen, with the reports of getting there dropped.
    void ShowVideo(REWARD_TYPE type) {
        // Creates the manager before the video becomes ready, so that it exists when the network's
        // events arrive.
        manager();
        ads->MakeVideoReady();
        h.Step();
        manager().ShowAdVideo(type);
        h.Step();
        // A failed ASSERT leaves only this helper, not the calling test, which carries on but is
        // marked as failed.
        ASSERT_TRUE(ads->videoShowing());
    }
};

TEST_F(RewardedVideoTest, InstanceIsMadeOnceAndLogsItsStart) {
    manager();
    manager();
    int inits = 0;
    for (const auto& line : h.log().lines())
        if (line.text == "ShowRewardedVideoManager2 init...") ++inits;
    EXPECT_EQ(inits, 1);
}

TEST_F(RewardedVideoTest, ReadinessFollowsTheNetworkAndTheInternet) {
    manager();
    EXPECT_FALSE(manager().RewardVideoIsReady());
    ads->MakeVideoReady();
    // Readiness is asked from the network directly and is true before any step; the success log
    // line is checked only after one.
    EXPECT_TRUE(manager().RewardVideoIsReady());
    h.Step();
    EXPECT_TRUE(h.log().Contains("lumo-script: loadRewardVideo success"));
    // Being offline hides a video that is still loaded, so both conditions have to hold.
    SetOnline(false);
    EXPECT_FALSE(manager().RewardVideoIsReady());
    SetOnline(true);
    ads->MakeVideoReady(false);
    h.Step();
    EXPECT_FALSE(manager().RewardVideoIsReady());
    EXPECT_TRUE(h.log().Contains("lumo-script: loadRewardVideo fail "));

    manager().LoadRewardVideo();
    EXPECT_TRUE(h.log().Contains("lumo-script: loadRewardVideo begin "));
    EXPECT_EQ(ads->videoShows(), 0);
}

// Every type pays its own reward; analytics names its placement, except UPGRADE2.
struct PayCase {
    REWARD_TYPE type;
    const char* placement;  // nullptr: no content or close reports
    int resumes;
};
class WatchedVideoPays : public RewardedVideoTest, public ::testing::WithParamInterface<PayCase> {};

// Sends the reward and the close separately, to see the state between them: isReward is already
// true while nothing has been paid.
TEST_P(WatchedVideoPays, OnlyWhenClosedAfterTheReward) {
    const PayCase c = GetParam();
    ShowVideo(c.type);
    ads->SendVideoRewarded();
    h.Step();
    EXPECT_THAT(rewards, IsEmpty());  // the reward waits for the close
    EXPECT_TRUE(manager().isReward);
    ads->SendVideoClosed();
    h.Step();
    EXPECT_THAT(rewards, ElementsAre(c.type));
    // The flag is not cleared by paying. It goes back to false with the next video, so it cannot
    // be used to tell whether a payment is still due.
    EXPECT_TRUE(manager().isReward);
    EXPECT_EQ(resumes, c.resumes);
    EXPECT_TRUE(h.log().Contains("ShowRewardedVideoManager2 Reward Done"));
    // Events and placement reports alternate. CHEST gives the start event, "content CHESTBOX
    // video", the _ov event and "close CHESTBOX video"; UPGRADE2 has no placement and gives just
    // the two events.
    std::vector<std::string> expected{"event PLAY_REWARDED_VIDEO"};
    if (c.placement) expected.push_back(std::string("content ") + c.placement + " video");
    expected.push_back("event PLAY_REWARDED_VIDEO_ov");
    if (c.placement) expected.push_back(std::string("close ") + c.placement + " video");
    EXPECT_EQ(Reports(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryType, WatchedVideoPays,
                         ::testing::Values(PayCase{REWARD_TYPE::RELIVE, "RESURRECTION", 0},
                                           PayCase{REWARD_TYPE::UNLOCK, "ITEMUNLOCK", 0},
                                           PayCase{REWARD_TYPE::UPGRADE, "ITEMUPGRADE", 1},
                                           PayCase{REWARD_TYPE::UPGRADE2, nullptr, 0},
                                           PayCase{REWARD_TYPE::CHEST, "CHESTBOX", 0},
                                           PayCase{REWARD_TYPE::DOUBLE, "DOUBLE_REWARD", 0},
                                           PayCase{REWARD_TYPE::OFFLINE, "OFFLINE_REWARD", 0}));

TEST_F(RewardedVideoTest, AVideoFinishedByTheNetworkPaysOnce) {
    ShowVideo(REWARD_TYPE::DOUBLE);
    // Delivers the reward together with the close, so the close sent next is one too many and must
    // not pay again.
    ads->FinishVideo();
    ads->SendVideoClosed();  // a second close of the same video
    h.Step();
    EXPECT_THAT(rewards, ElementsAre(REWARD_TYPE::DOUBLE));
    // The next video starts unpaid again.
    ShowVideo(REWARD_TYPE::CHEST);
    EXPECT_FALSE(manager().isReward);
    ads->FinishVideo();
    h.Step();
    EXPECT_THAT(rewards, ElementsAre(REWARD_TYPE::DOUBLE, REWARD_TYPE::CHEST));
}

TEST_F(RewardedVideoTest, AnEarlyClosePaysNothing) {
    ShowVideo(REWARD_TYPE::RELIVE);
    Reports();
    ads->CloseVideoEarly();
    h.Step();
    EXPECT_THAT(rewards, IsEmpty());
    EXPECT_FALSE(manager().isReward);
    EXPECT_TRUE(h.log().Contains("ShowRewardedVideoManager2 CLOSE Reward not GET"));
    // An early close swaps the _ov event for the interruption event, but the placement's close is
    // still reported.
    EXPECT_THAT(Reports(), ElementsAre("event HOME_key_exit_interrupts_incentive_video",
                                       "close RESURRECTION video"));
}

// UPGRADE resumes the battle once whether or not the video was watched to the end; without that,
// an early close would leave the battle paused.
TEST_F(RewardedVideoTest, AnUpgradeVideoClosedEarlyResumesTheBattle) {
    ShowVideo(REWARD_TYPE::UPGRADE);
    ads->CloseVideoEarly();
    h.Step();
    EXPECT_EQ(resumes, 1);
    EXPECT_THAT(rewards, IsEmpty());
}

TEST_F(RewardedVideoTest, AShowThatFailsResumesAnUpgradeBattle) {
    // The upgrade button paused the battle and asked; the network then fails to play.
    manager().rewardHandle = REWARD_TYPE::UPGRADE;
    // Goes straight to the network with no video loaded, which makes the show fail. ShowAdVideo
    // would not get that far, since it does not ask for a show when nothing is ready.
    ads->showRewardedVideo(plugins::ads::IronSourcePlacement::kDefaultName);
    h.Step();
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Warning, "ShowRewardedVideoManager2 show failed"));
}

TEST_F(RewardedVideoTest, ClicksAreReportedForThePlacement) {
    ShowVideo(REWARD_TYPE::UNLOCK);
    Reports();
    ads->ClickVideo();
    h.Step();
    EXPECT_THAT(Reports(), ElementsAre("contentClick ITEMUNLOCK video"));
    // UPGRADE2 has no placement name, so its click leaves no report.
    ShowVideo(REWARD_TYPE::UPGRADE2);
    Reports();
    ads->ClickVideo();
    h.Step();
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(RewardedVideoTest, WithoutInternetATipAndNoVideo) {
    ads->MakeVideoReady();
    SetOnline(false);
    manager().ShowAdVideo(REWARD_TYPE::CHEST);
    h.Step();
    // The request is stored before the internet check, so the type is kept even though no video
    // plays. The expected tip begins with a space.
    EXPECT_EQ(manager().rewardHandle, REWARD_TYPE::CHEST);
    EXPECT_THAT(tips, ElementsAre(" No VIDEO at this time"));
    EXPECT_EQ(ads->videoShows(), 0);
    EXPECT_THAT(Reports(), IsEmpty());
}

TEST_F(RewardedVideoTest, NothingReadyShowsNothingButKeepsTheRequest) {
    manager().ShowAdVideo(REWARD_TYPE::OFFLINE);
    h.Step();
    EXPECT_EQ(manager().rewardHandle, REWARD_TYPE::OFFLINE);
    EXPECT_EQ(ads->videoShows(), 0);
    // Being online with nothing loaded gives no tip, unlike being offline; the log line is the
    // only trace of the request.
    EXPECT_THAT(tips, IsEmpty());
    EXPECT_THAT(Reports(), IsEmpty());
    EXPECT_TRUE(h.log().Contains("ShowRewardedVideoManager2 ShowAdVideo..."));
}

TEST_F(RewardedVideoTest, AnEarnedRewardWithNobodyToTakeItIsAnError) {
    // Removes the recording links, so the earned reward falls to the defaults, which have no
    // receiver and log an error.
    AdsSeams::Use(nullptr);
    ShowVideo(REWARD_TYPE::RELIVE);
    ads->FinishVideo();
    h.Step();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no reward receiver installed"));
}

}  // namespace
