/*
 * Runs the ad agent against a local provider that shows its own overlay, and checks both the
 * callbacks it raises and the objects it leaves in the scene. Settings are overridden before
 * Start, so that the provider is made with them, and the harness h then steps time past each load
 * or video length. Callbacks arrive in the recorder as short strings, and Take empties it, so each
 * comparison covers only what came since the previous one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdEventRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/LocalAdProvider.h"

using namespace plugins::ads;
using plugins::ads::test::AdEventRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LocalProviderTest : public engine::test::EngineTest {
  protected:
    // One second to load, three for a video and two for an interstitial. The tests step to just
    // below or above these lengths.
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920, true);
        engine::Settings::Override("ads.loadDelaySeconds", "1");
        engine::Settings::Override("ads.videoSeconds", "3");
        engine::Settings::Override("ads.interstitialSeconds", "2");
    }
    IronSourceAgent& agent() { return IronSource::Agent(); }
    void Start() {
        agent().init("key", {IronSourceAdUnits::REWARDED_VIDEO, IronSourceAdUnits::INTERSTITIAL});
    }
    // Starts the network and waits for the first video.
    void StartWithVideo() {
        Start();
        // Two seconds leave room for the one-second load. The events of loading are then dropped,
        // so a test's first comparison starts at the show.
        ASSERT_TRUE(h.StepUntil([&] { return agent().isRewardedVideoAvailable(); }, 2.0f));
        events.Take();
    }
    // Null when no ad is on screen, which is how the tests tell that an ad has gone.
    static engine::GameObject* Overlay() { return engine::GameObject::Find(AdOverlay::kRootName); }
    AdEventRecorder events;
};

TEST_F(LocalProviderTest, TheProviderIsMadeFromTheSettings) {
    engine::Settings::Override("ads.fillRate", "0.25");
    Start();
    // The cast gives null for any other kind of provider, and the assertion then ends the test
    // before the options are read.
    auto* local = dynamic_cast<LocalAdProvider*>(agent().provider());
    ASSERT_NE(local, nullptr);
    EXPECT_FLOAT_EQ(local->options().loadDelaySeconds, 1.0f);
    EXPECT_DOUBLE_EQ(local->options().fillRate, 0.25);
    EXPECT_FLOAT_EQ(local->options().videoSeconds, 3.0f);
}

TEST_F(LocalProviderTest, AVideoBecomesAvailableAfterTheLoadDelay) {
    Start();
    h.StepSeconds(0.9f);
    EXPECT_FALSE(agent().isRewardedVideoAvailable());
    // 0.9 s is short of the one-second delay, and 0.9 + 0.2 = 1.1 s is past it.
    h.StepSeconds(0.2f);
    EXPECT_TRUE(agent().isRewardedVideoAvailable());
    h.Step();
    EXPECT_THAT(events.Take(), ElementsAre("available"));
}

TEST_F(LocalProviderTest, NoFillOrNoInternetLeavesTheVideoUnavailable) {
    engine::Settings::Override("ads.fillRate", "0");
    Start();
    h.StepSeconds(5);
    EXPECT_FALSE(agent().isRewardedVideoAvailable());
    agent().loadInterstitial();
    h.StepSeconds(1.2f);
    // The interstitial's failure is the only event in 6.2 s: a video that finds no fill raises
    // none.
    EXPECT_THAT(events.Take(), ElementsAre("i load failed no fill"));

    engine::Settings::Override("ads.fillRate", "1");
    // The changed fill rate needs a new provider. The agent takes it over without a second init.
    agent().SetProvider(std::make_unique<LocalAdProvider>());
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    agent().loadInterstitial();
    h.StepSeconds(3);
    EXPECT_FALSE(agent().isRewardedVideoAvailable());
    EXPECT_THAT(events.Take(), ElementsAre("i load failed no internet connection"));
    // The video keeps trying by itself and fills once the internet is back.
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(h.StepUntil([&] { return agent().isRewardedVideoAvailable(); }, 1.5f));
}

TEST_F(LocalProviderTest, TheVideoOverlayCountsDownAndItsCloseButtonPaysNothing) {
    StartWithVideo();
    agent().showRewardedVideo();
    h.Step();
    ASSERT_NE(Overlay(), nullptr);
    // Showing uses up the loaded video, so "unavailable" arrives between "opened" and "started".
    EXPECT_THAT(events.Take(), ElementsAre("opened", "unavailable", "started"));
    const std::string first = h.TextAt("AdOverlay/Video/Countdown");
    EXPECT_EQ(first, "Reward in 3 s");
    // The countdown rounds up: 3 - 1.1 = 1.9 s left reads as 2. The bar stands near 1.1 / 3 =
    // 0.37.
    h.StepSeconds(1.1f);
    EXPECT_EQ(h.TextAt("AdOverlay/Video/Countdown"), "Reward in 2 s");
    EXPECT_GT(
        h.Object("AdOverlay/Video/Progress/Fill")->GetComponent<engine::Image>()->fillAmount(),
        0.3f);

    ASSERT_TRUE(h.Click("AdOverlay/Video/Close"));
    h.Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_THAT(events.Take(), ElementsAre("closed"));
    h.StepSeconds(5);  // long past where the video would have ended
    // Closing early cancels the reward for good. The one later event is the next video, which
    // loads without being asked for.
    EXPECT_THAT(events.Take(), ElementsAre("available"));
}

TEST_F(LocalProviderTest, AVideoWatchedToTheEndRewardsThenCloses) {
    StartWithVideo();
    agent().showRewardedVideo("Revive");
    h.Step();
    events.Take();
    ASSERT_TRUE(h.Click("AdOverlay/Video"));  // an ad click does not end the video
    // 2.5 s is still inside the three-second video; another 0.6 s takes it past the end.
    h.StepSeconds(2.5f);
    EXPECT_NE(Overlay(), nullptr);
    h.StepSeconds(0.6f);
    h.Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_THAT(events.Take(), ElementsAre("clicked", "ended", "rewarded Revive", "closed"));
}

TEST_F(LocalProviderTest, APausedApplicationHoldsTheVideo) {
    StartWithVideo();
    agent().showRewardedVideo();
    agent().onApplicationPause(true);
    // The pause lasts more than three times the video's length, yet the overlay stays. Once
    // resumed, 3.1 s are enough to finish it.
    h.StepSeconds(10);
    EXPECT_NE(Overlay(), nullptr);
    agent().onApplicationPause(false);
    h.StepSeconds(3.1f);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalProviderTest, TheOverlayCoversTheGameAndInterstitialsSkipAtOnce) {
    // A game button under the ad.
    engine::GameObject* canvasGo = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvasGo->AddComponent<engine::Canvas>()->FitToScreen();
    canvasGo->AddComponent<engine::CanvasScaler>();
    engine::GameObject* play =
        engine::GameObject::Create<engine::RectTransform>("Play", canvasGo->transform());
    // Below the ad's panel, under the backdrop only.
    play->transformAs<engine::RectTransform>()->setAnchoredPosition({0, -880});
    play->AddComponent<engine::Image>();
    int presses = 0;
    play->AddComponent<engine::Button>()->onClick.AddListener([&] { ++presses; });

    Start();
    agent().loadInterstitial();
    h.StepSeconds(1.1f);
    ASSERT_TRUE(agent().isInterstitialReady());
    agent().showInterstitial();
    h.Step();
    EXPECT_EQ(h.TextAt("AdOverlay/Video/Close/Label"), "Skip");
    // The overlay takes the click, so the button below must neither report a hit nor run its
    // listener.
    EXPECT_FALSE(h.Click("Canvas/Play"));
    EXPECT_EQ(presses, 0);
    // Skipping works after a single step, well before the two seconds of the interstitial are
    // over.
    ASSERT_TRUE(h.Click("AdOverlay/Video/Close"));
    h.Step(2);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(agent().isInterstitialReady());
    EXPECT_TRUE(h.Click("Canvas/Play"));
    EXPECT_EQ(presses, 1);
    const auto seen = events.Take();
    // Nothing has been taken since Start, so events from loading come first and only the last
    // three are compared.
    EXPECT_THAT(std::vector<std::string>(seen.end() - 3, seen.end()),
                ElementsAre("i opened", "i shown", "i closed"));
}

TEST_F(LocalProviderTest, ShowingWithNothingLoadedFails) {
    engine::Settings::Override("ads.fillRate", "0");
    Start();
    // No load can succeed at a fill rate of 0. Both calls must still answer with an event, and
    // neither may leave an overlay behind.
    agent().showRewardedVideo();
    agent().showInterstitial();
    h.Step();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_THAT(events.Take(), ElementsAre("show failed 3", "i show failed"));
}

}  // namespace
