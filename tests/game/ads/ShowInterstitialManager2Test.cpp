/*
 * Checks when the interstitial manager shows an ad and what it reports. SetUp opens every gate:
 * online, ads not removed, chapter above the start level, both switches on and one ad loaded. A
 * test then closes one gate and asks. Whether an ad appeared is judged by the scripted network's
 * show counter, and a further ad needs Dismiss first, since a shown ad has to be closed and
 * another loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsTestFixture.h"
#include "game/ads/ShowInterstitialManager2.h"

using namespace Script::Utils;
using Script::Utils::test::AdsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class InterstitialTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        data().C_InterStartLevel = 2;
        data().C_InterTimeCd = 40;
        data().C_MidInterSwitch = 1;
        data().C_WinInterSwitch = 1;
        data().User().chapter = 3;
        data().User().adsCost = 0;
        // Creates the manager before the ad is loaded, so that it hears of the success; one test
        // looks for that log line.
        manager();
        ads->MakeInterstitialReady();
        h.Step();
    }
    ShowInterstitialManager2& manager() { return ShowInterstitialManager2::Instance(); }
    // Asks for one; true when it was shown.
    bool Ask(bool force = false) {
        // Compares the network's counter before and after, so the answer reflects a real show and
        // not what the manager claims.
        const int before = ads->interstitialShows();
        manager().ShowInterstitial(force, data().User().chapter, false);
        return ads->interstitialShows() > before;
    }
    // Closes the one on screen and loads the next.
    void Dismiss() {
        ads->CloseInterstitial();
        ads->MakeInterstitialReady();
        h.Step();
    }
};

TEST_F(InterstitialTest, AShownInterstitialIsReportedAndTimed) {
    // Drops whatever setup reported, so the next comparison starts from nothing.
    Reports();
    EXPECT_TRUE(Ask());
    EXPECT_EQ(manager().lastVideoTime, h.clock().NowMs());
    EXPECT_TRUE(h.log().Contains("Interstitial level 3"));
    EXPECT_THAT(Reports(), ElementsAre("page CHAPTEREND ready inter", "event PLAY_INTERSTITIAL_AD",
                                       "click CHAPTEREND inter"));
    h.Step();
    ads->ClickInterstitial();
    ads->CloseInterstitial();
    h.Step();
    // A single show is expected to give two content lines. Closing gives both the close report and
    // the event ending in _ov.
    EXPECT_THAT(Reports(), ElementsAre("content CHAPTEREND inter", "content CHAPTEREND inter",
                                       "contentClick CHAPTEREND inter", "close CHAPTEREND inter",
                                       "event PLAY_INTERSTITIAL_AD_ov"));
}

// An ad is due only when the chapter is above the start level: with a start level of 2, chapter 2
// is held back and chapter 3 is shown.
struct LevelCase {
    int startLevel;
    int chapter;
    bool shown;
};
class StartLevel : public InterstitialTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StartLevel, HoldsBackUpToTheStartLevel) {
    const LevelCase c = GetParam();
    data().C_InterStartLevel = c.startLevel;
    data().User().chapter = c.chapter;
    Reports();
    EXPECT_EQ(Ask(), c.shown);
    // The log line must be there exactly when the ad was held back, which ties the refusal to this
    // check and not to a missing ad.
    EXPECT_EQ(h.log().Contains("Interstitial deadTime 4 "), !c.shown);
    if (!c.shown) {
        EXPECT_THAT(Reports(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StartLevel,
                         ::testing::Values(LevelCase{2, 2, false}, LevelCase{2, 3, true},
                                           LevelCase{1, 1, false}, LevelCase{1, 2, true},
                                           LevelCase{10, 4, false}));

TEST_F(InterstitialTest, CoolDownHoldsTheNextOneBack) {
    ASSERT_TRUE(Ask());
    const int64_t first = manager().lastVideoTime;
    Dismiss();
    // With a cool-down of 40 seconds, 39'000 ms after the first show is still too soon and 41'000
    // ms is late enough. The log line carries the elapsed milliseconds.
    h.clock().SetMs(first + 39'000);
    EXPECT_FALSE(Ask());
    EXPECT_TRUE(h.log().Contains("Interstitial deadTime 4 39000"));
    h.clock().SetMs(first + 41'000);
    EXPECT_TRUE(Ask());
    EXPECT_EQ(manager().lastVideoTime, h.clock().NowMs());
    // A shorter remote cool-down applies at once.
    Dismiss();
    data().C_InterTimeCd = 5;
    // Six seconds would fail the old limit of 40 but pass the new one of 5, so the manager must
    // read the value at the time of asking.
    h.clock().AdvanceSeconds(6);
    EXPECT_TRUE(Ask());
}

// A nonzero adsCost stops ordinary requests before anything is reported; force gets past it, with
// the same reports as a normal show.
TEST_F(InterstitialTest, RemovedAdsShowNothingUnlessForced) {
    data().User().adsCost = 1;
    Reports();
    EXPECT_FALSE(Ask());
    EXPECT_THAT(Reports(), IsEmpty());
    EXPECT_TRUE(Ask(true));
    EXPECT_THAT(Reports(), ElementsAre("page CHAPTEREND ready inter", "event PLAY_INTERSTITIAL_AD",
                                       "click CHAPTEREND inter"));
}

// The internet check comes before the others and force does not get past it: no report, no
// cool-down log line, and lastVideoTime stays 0.
TEST_F(InterstitialTest, WithoutInternetNothingAtAll) {
    SetOnline(false);
    Reports();
    EXPECT_FALSE(Ask(true));
    EXPECT_THAT(Reports(), IsEmpty());
    EXPECT_FALSE(h.log().Contains("deadTime"));
    EXPECT_EQ(manager().lastVideoTime, 0);
}

TEST_F(InterstitialTest, NothingLoadedIsReportedButNotRetried) {
    ASSERT_TRUE(Ask());
    // Closes without loading another, unlike Dismiss, and then waits 60 seconds, so the cool-down
    // of 40 cannot be what stops the next request.
    ads->CloseInterstitial();
    h.clock().AdvanceSeconds(60);
    const int64_t shownAt = manager().lastVideoTime;
    const int loads = ads->interstitialLoads();
    Reports();
    EXPECT_FALSE(Ask());
    EXPECT_THAT(Reports(), ElementsAre("page CHAPTEREND ready inter"));
    // A request that shows nothing leaves the time of the last show alone, so it does not start a
    // new cool-down.
    EXPECT_EQ(manager().lastVideoTime, shownAt);
    EXPECT_EQ(ads->interstitialLoads(), loads);
}

TEST_F(InterstitialTest, LoadingAsksTheNetworkAndLogsTheOutcome) {
    manager().LoadInterstitialViedo();
    // The ad that SetUp made ready does not count as a load; the 1 comes from the call above.
    EXPECT_EQ(ads->interstitialLoads(), 1);
    EXPECT_TRUE(h.log().Contains("lumo-script: loadInterstitial"));
    EXPECT_TRUE(h.log().Contains("lumo-script: loadInterstitial success"));  // from SetUp
    ads->FailInterstitialLoad("no fill");
    h.Step();
    EXPECT_TRUE(h.log().Contains("lumo-script: loadInterstitial fail code 1: no fill"));
}

// The two remote switches and the number of towers go in, and what each of the two moments should
// show comes out. With mid on, 3 towers are enough and 2 are not; with mid off, even 5 show
// nothing.
struct SwitchCase {
    int mid;
    int win;
    int towers;
    bool betweenTowers;
    bool afterWin;
};
class Switches : public InterstitialTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, DecideTheMomentsTheGameOffers) {
    const SwitchCase c = GetParam();
    data().C_MidInterSwitch = c.mid;
    data().C_WinInterSwitch = c.win;
    const int before = ads->interstitialShows();
    manager().ShowInterstitialBetweenTowers(c.towers, 3);
    EXPECT_EQ(ads->interstitialShows() - before, c.betweenTowers ? 1 : 0);
    // An ad that was shown has to be closed and replaced before the second moment. If none was
    // shown, the one loaded in SetUp is still waiting.
    if (ads->interstitialShowing()) Dismiss();
    manager().lastVideoTime = 0;  // the cool-down is not under test here
    manager().ShowInterstitialAfterWin(3);
    // The count runs from the start of the test, so it covers both moments: {1, 1, 3} expects 1
    // and then 2, {1, 1, 2} expects 0 and then 1.
    EXPECT_EQ(ads->interstitialShows() - before, (c.betweenTowers ? 1 : 0) + (c.afterWin ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(RemoteSwitches, Switches,
                         ::testing::Values(SwitchCase{1, 1, 3, true, true},
                                           SwitchCase{1, 1, 2, false, true},
                                           SwitchCase{0, 1, 5, false, true},
                                           SwitchCase{1, 0, 3, true, false},
                                           SwitchCase{0, 0, 3, false, false}));

}  // namespace
