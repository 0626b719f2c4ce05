/*
 * Each test drives the ad agent from the game's side and a scripted provider from the network's
 * side, then compares the recorded event lines with an exact ordered list. Queries such as
 * isRewardedVideoAvailable answer at once, while events wait for the next h.Step(), so a step
 * comes before each Take that expects lines. Taking the lines also empties the recorder, which is
 * how a test drops the events of its preparation before the part it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdEventRecorder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "plugins/ads/AdsStandInTypes.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/ScriptedAdProvider.h"

using namespace plugins::ads;
using plugins::ads::test::AdEventRecorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class AgentTest : public engine::test::EngineTest {
  protected:
    IronSourceAgent& agent() { return IronSource::Agent(); }
    // The way the start-up sequence starts the network.
    void StartBothUnits() {
        // Two calls with the same key, one unit each: the second must add its unit although the
        // agent already has a key.
        agent().init("key-1", {IronSourceAdUnits::REWARDED_VIDEO});
        agent().init("key-1", {IronSourceAdUnits::INTERSTITIAL});
    }
    // Built before the test body runs, so it also hears events raised while the provider is
    // installed and the units start.
    AdEventRecorder events;
};

TEST_F(AgentTest, CallsBeforeInitAreRefusedWithTheirFailureEvents) {
    ScriptedAdProvider& ads = ScriptedAdProvider::Install();
    // The provider has a video ready here, so the refusals below come from the missing init and
    // not from a lack of ads.
    ads.MakeVideoReady();
    h.Step();
    events.Take();
    EXPECT_FALSE(agent().isRewardedVideoAvailable());
    EXPECT_FALSE(agent().isInterstitialReady());
    agent().showRewardedVideo();
    agent().loadInterstitial();
    agent().showInterstitial();
    h.Step();
    EXPECT_EQ(ads.videoShows(), 0);
    EXPECT_EQ(ads.interstitialLoads(), 0);
    // One failure line for each refused call, in call order. Code 4 means the unit was not
    // started; a started unit with nothing to show gives code 3 instead.
    EXPECT_THAT(
        events.Take(),
        ElementsAre("show failed 4", "i load failed interstitial not started", "i show failed"));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "before the rewardedvideo unit"));
}

TEST_F(AgentTest, InitStartsEachUnitOnceAndNeedsAKey) {
    ScriptedAdProvider& ads = ScriptedAdProvider::Install();
    agent().init("");
    EXPECT_TRUE(ads.startedUnits().empty());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "without an application key"));

    StartBothUnits();
    agent().init("key-1", {IronSourceAdUnits::REWARDED_VIDEO});
    // A later init with another key starts nothing, not even a unit that is new, and the first key
    // stays.
    agent().init("other-key", {IronSourceAdUnits::BANNER});
    EXPECT_THAT(ads.startedUnits(), ElementsAre("rewardedvideo", "interstitial"));
    EXPECT_EQ(agent().appKey(), "key-1");
    EXPECT_TRUE(agent().IsUnitStarted(IronSourceAdUnits::INTERSTITIAL));
    EXPECT_FALSE(agent().IsUnitStarted(IronSourceAdUnits::BANNER));
}

TEST_F(AgentTest, SettingsAreKeptAndReported) {
    ScriptedAdProvider::Install();
    StartBothUnits();
    // Consent is optional: never asked is a state of its own, different from refused.
    EXPECT_FALSE(agent().consent().has_value());
    agent().setConsent(true);
    agent().setAdaptersDebug(true);
    agent().shouldTrackNetworkState(true);
    agent().validateIntegration();
    EXPECT_EQ(agent().consent(), true);
    EXPECT_TRUE(agent().adaptersDebug());
    EXPECT_TRUE(agent().tracksNetworkState());
    // The report lists the interstitial first although the rewarded video was started first.
    EXPECT_TRUE(
        h.log().Contains("units [interstitial, rewardedvideo], provider scripted, consent given"));
}

TEST_F(AgentTest, EventsArriveAtTheNextFrameInOrder) {
    ScriptedAdProvider& ads = ScriptedAdProvider::Install();
    StartBothUnits();
    ads.MakeVideoReady();
    EXPECT_THAT(events.Take(), IsEmpty());
    EXPECT_TRUE(agent().isRewardedVideoAvailable());  // the query answers at once
    h.Step();
    EXPECT_THAT(events.Take(), ElementsAre("available"));

    agent().showRewardedVideo("Home");
    h.Step();
    // Opening uses up the ready video, so "unavailable" comes between "opened" and "started".
    EXPECT_THAT(events.Take(), ElementsAre("opened", "unavailable", "started"));
    ads.FinishVideo();
    h.Step();
    // The placement given to showRewardedVideo comes back with the reward.
    EXPECT_THAT(events.Take(), ElementsAre("ended", "rewarded Home", "closed"));
    EXPECT_THAT(ads.videoPlacements(), ElementsAre("Home"));
}

TEST_F(AgentTest, AnEarlyCloseReportsOnlyTheClose) {
    ScriptedAdProvider& ads = ScriptedAdProvider::Install();
    StartBothUnits();
    ads.MakeVideoReady();
    // Shown without a step after MakeVideoReady: the show depends on the provider's present state,
    // not on the "available" event having been delivered.
    agent().showRewardedVideo();
    h.Step();
    events.Take();
    ads.CloseVideoEarly();
    h.Step();
    // Neither "ended" nor "rewarded" appears, so a listener can't take "closed" alone as a sign
    // that the reward was earned.
    EXPECT_THAT(events.Take(), ElementsAre("closed"));
    // Nothing is ready any more: a second show fails.
    agent().showRewardedVideo();
    h.Step();
    EXPECT_THAT(events.Take(), ElementsAre("show failed 3"));
}

TEST_F(AgentTest, InterstitialLoadsFailsShowsAndCloses) {
    ScriptedAdProvider& ads = ScriptedAdProvider::Install();
    StartBothUnits();
    agent().loadInterstitial();
    EXPECT_EQ(ads.interstitialLoads(), 1);
    ads.FailInterstitialLoad("no fill");
    h.Step();
    EXPECT_THAT(events.Take(), ElementsAre("i load failed no fill"));
    EXPECT_FALSE(agent().isInterstitialReady());

    ads.MakeInterstitialReady();
    EXPECT_TRUE(agent().isInterstitialReady());
    // Show, click and close all happen within one frame; the single step below delivers all five
    // events in the order they were raised.
    agent().showInterstitial();
    ads.ClickInterstitial();
    ads.CloseInterstitial();
    h.Step();
    EXPECT_THAT(events.Take(),
                ElementsAre("i ready", "i opened", "i shown", "i clicked", "i closed"));
    EXPECT_FALSE(agent().isInterstitialReady());
}

TEST_F(AgentTest, TrackedNetworkHidesTheVideoWhileOffline) {
    ScriptedAdProvider& ads = ScriptedAdProvider::Install();
    StartBothUnits();
    agent().shouldTrackNetworkState(true);
    ads.MakeVideoReady();
    h.Step();
    events.Take();
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(agent().isRewardedVideoAvailable());
    // Three frames offline still give one "unavailable": the change is reported, not the state on
    // each frame.
    h.Step(3);
    EXPECT_THAT(events.Take(), ElementsAre("unavailable"));
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    h.Step();
    // The video is offered again without another MakeVideoReady: being offline only hid it.
    EXPECT_THAT(events.Take(), ElementsAre("available"));
    EXPECT_TRUE(agent().isRewardedVideoAvailable());
}

TEST_F(AgentTest, TheSceneReceiverIsARegisteredTypeAndStaysSingle) {
    plugins::RegisterAdsStandInTypes();
    const engine::TypeInfo* info = engine::TypeRegistry::Find("IronSourceEvents");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->create);
    engine::GameObject* first = engine::GameObject::Create("IronSourceEvents");
    // The component is made through the registry's factory, by type name alone, and attached
    // afterwards; it must still become the current receiver.
    first->AddComponentInstance(info->create());
    EXPECT_EQ(IronSourceEvents::current(), first->GetComponent<IronSourceEvents>());
    EXPECT_TRUE(first->dontDestroyOnLoad());

    engine::GameObject* second = engine::GameObject::Create("IronSourceEvents");
    second->AddComponent<IronSourceEvents>();
    h.Step();
    // Both objects bear the same name, so after a frame the lookup must still find the first one,
    // with its component as the current receiver.
    EXPECT_EQ(engine::GameObject::Find("IronSourceEvents"), first);
    EXPECT_EQ(IronSourceEvents::current(), first->GetComponent<IronSourceEvents>());
}

}  // namespace
