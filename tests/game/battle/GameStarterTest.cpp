// Start-up through the real start scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/battle/GameStarter.h"

#include "engine/ui/MessageBox.h"
#include "game/data/DataManager.h"
#include "game/publisher/TarnwickSDK.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/IronSourceTypes.h"
#include "plugins/ads/ScriptedAdProvider.h"
#include "plugins/publisher/ConsentStore.h"
#include "tests/game/battle/StartSceneFixture.h"

namespace {

using plugins::ads::IronSource;
using plugins::ads::IronSourceAdUnits;
using Script::Data::DataManager;

// Anything start-up should find, such as settings, stored files or an ad provider, has to be in
// place before StartGame(), because that call already runs the first frame of the scene.
class GameStarterTest : public starttest::StartSceneTest {
  protected:
    // One started unit is enough for true, so an expected false demands that neither unit was
    // started. An expected true doesn't prove both; the first test checks that through
    // startedUnits().
    static bool AdNetworkStarted() {
        return IronSource::Agent().IsUnitStarted(IronSourceAdUnits::REWARDED_VIDEO) ||
               IronSource::Agent().IsUnitStarted(IronSourceAdUnits::INTERSTITIAL);
    }
    // The lines of the configuration copy, out of everything else start-up writes.
    std::vector<std::string> ConfigCopyLines(const engine::LogCapture& log) const {
        // The version follows the file name directly, with no separator, so the copy is called
        // config.db1.0.0.
        const std::string copy = data.string() + "/config.db1.0.0";
        std::vector<std::string> lines;
        // The scan ends with the "Final PATH" line that names the configuration copy. Equal
        // messages written after it are left out, which keeps the exact comparisons in the tests
        // stable.
        bool inConfig = true;
        for (const std::string& t : log.Texts(engine::LogLevel::Debug)) {
            if (!inConfig) break;
            if (t == "Database not in Persistent path" || t == "Database written")
                lines.push_back(t);
            // With a start position of 0, rfind can only match at the beginning of the line, so
            // this is a prefix test.
            if (t.rfind("Final PATH: ", 0) == 0) {
                lines.push_back(t);
                // A path other than the copy's is still collected but leaves the scan open, so an
                // unexpected one makes the caller's comparison fail.
                inConfig = t != "Final PATH: " + copy;
            }
        }
        return lines;
    }
};

TEST_F(GameStarterTest, OutsideEuropeStartsEverythingAndKeepsTheSplashUntilTheGameScene) {
    // Installed before the scene loads, since the first frame already starts the units and asks
    // for the interstitial that are counted below.
    auto& ads = plugins::ads::ScriptedAdProvider::Install();
    StartGame();

    EXPECT_TRUE(engine::Application::neverSleep());
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Debug, "TarnwickSDK sdkInit..."));
    EXPECT_TRUE(TarnwickSDK::inited());
    EXPECT_TRUE(ActiveInScene("Canvas/Splash"));
    EXPECT_FALSE(ActiveInScene("Canvas/europeAgree"));
    // Consent is recorded as granted for every player who passes the gate.
    EXPECT_TRUE(plugins::publisher::ConsentStore::Load());
    // Comparing with a filled optional tells granted consent from an answer that was never passed
    // on; a plain truth test would also accept a stored false.
    EXPECT_EQ(IronSource::Agent().consent(), std::optional<bool>(true));
    EXPECT_EQ(IronSource::Agent().appKey(), "3a7d0f61");
    EXPECT_EQ(ads.startedUnits(), (std::vector<std::string>{IronSourceAdUnits::REWARDED_VIDEO,
                                                            IronSourceAdUnits::INTERSTITIAL}));
    EXPECT_TRUE(IronSource::Agent().adaptersDebug());
    EXPECT_TRUE(IronSource::Agent().tracksNetworkState());
    EXPECT_EQ(ads.interstitialLoads(), 1);
    EXPECT_TRUE(Sent("logMainPageShow"));
    EXPECT_FALSE(GameStarter::startFailed());

    // The game scene loads over the next frames; the splash shows until it replaces it.
    EXPECT_EQ(engine::Engine::Get().activeScene(), 0);
    StepUntilGameScene();
    EXPECT_EQ(engine::Engine::Get().activeScene(), 1);
    EXPECT_TRUE(h.Object("world"));
    EXPECT_FALSE(h.Object("Canvas/Splash"));
    EXPECT_FALSE(GameStarter::instance());
    // The framework's entry and the ad receiver outlive the start scene.
    EXPECT_TRUE(h.Object("GameEntry"));
    EXPECT_TRUE(h.Object("IronSourceEvents"));
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameStarterTest, TheConsentGateFollowsTheDeviceAndTheStoredAnswer) {
    struct Case {
        const char* name;
        bool europe;
        bool agreedBefore;
        bool panel;
    };
    // The second and third rows differ only in the stored answer, which shows that the answer, and
    // not the region alone, decides about the panel.
    const Case cases[] = {
        {"outside Europe", false, false, false},
        {"in Europe, agreed in an earlier run", true, true, false},
        {"in Europe, never agreed", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The restart comes first: it ends the previous case's run before the data folder is
        // deleted and built anew for this one.
        Restart();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        PackageRealConfig();
        // Overridden directly and not through Set(), whose values Restart() applies again, so the
        // region belongs to this case alone.
        engine::Settings::Override("publisher.isEurope", c.europe ? "true" : "false");
        if (c.agreedBefore) plugins::publisher::ConsentStore::Save(true);
        StartGame();

        EXPECT_EQ(ActiveInScene("Canvas/europeAgree"), c.panel);
        EXPECT_EQ(ActiveInScene("Canvas/Splash"), !c.panel);
        EXPECT_EQ(AdNetworkStarted(), !c.panel);
        EXPECT_EQ(Sent("logMainPageShow"), !c.panel);
        // Waiting for consent opens no data at all.
        EXPECT_EQ(std::filesystem::exists(data / "user.db"), !c.panel);
        // Long enough for the game scene to load where the gate is open; behind the panel the same
        // wait shows that scene 0 stays.
        h.StepSeconds(0.5f);
        EXPECT_EQ(engine::Engine::Get().activeScene(), c.panel ? 0 : 1);
    }
}

TEST_F(GameStarterTest, AFreshPlayerStartsAtLevelOneAndAStoredLevelStays) {
    StartGame();
    EXPECT_EQ(DataManager::Instance().User().chapter, 1);
    StepUntilGameScene();
    // The new level goes the whole way to the file: changed in memory, handed over by
    // UpdateUser(), then flushed. The flush is asserted because the second half of the test reads
    // what it wrote.
    DataManager::Instance().User().chapter = 5;
    DataManager::Instance().UpdateUser();
    h.Step(2);
    ASSERT_TRUE(DataManager::Instance().FlushPlayerWrites().ok());

    Restart();
    StartGame();
    EXPECT_EQ(DataManager::Instance().User().chapter, 5);
}

TEST_F(GameStarterTest, AStoredLevelBelowOneIsRaisedAndSaved) {
    StartGame();
    StepUntilGameScene();
    // Zero can't come from a normal start, which gives level 1, so it is written by hand as the
    // stored value of the next run.
    DataManager::Instance().User().chapter = 0;
    DataManager::Instance().UpdateUser();
    ASSERT_TRUE(DataManager::Instance().FlushPlayerWrites().ok());

    Restart();
    StartGame();
    EXPECT_EQ(DataManager::Instance().User().chapter, 1);
    // No flush here: the raised level has to be saved by start-up itself within these frames.
    h.Step(2);
    Restart();
    // Only the data is started this time, not the start scene. The 1 read below therefore comes
    // from the file and not from start-up raising a stored 0 once more.
    ASSERT_TRUE(DataManager::Instance().Start());
    EXPECT_EQ(DataManager::Instance().User().chapter, 1);
}

TEST_F(GameStarterTest, OnlyTheFirstStartCopiesTheConfiguration) {
    const std::string copy = "Final PATH: " + data.string() + "/config.db1.0.0";
    StartGame();
    // The order matters as well: the copy is found missing, then written, then its path is
    // reported.
    EXPECT_EQ(ConfigCopyLines(h.log()), (std::vector<std::string>{"Database not in Persistent path",
                                                                  "Database written", copy}));
    StepUntilGameScene();

    Restart();
    StartGame();
    // Restart() records into a new capture, so the lines of the first run can't appear here. Only
    // the path is left, because the copy already exists in the data folder.
    EXPECT_EQ(ConfigCopyLines(restartLog()), (std::vector<std::string>{copy}));
}

TEST_F(GameStarterTest, AConfigurationFaultStopsStartUpWithItsMessage) {
    // SetUp() has already packaged the file, so it is removed again before start-up looks for it.
    std::filesystem::remove(package / "config.db");
    StartGame();
    // Gives a game scene load that was started in spite of the fault time to show itself in the
    // checks below.
    h.StepSeconds(0.5f);

    const auto failure = GameStarter::startFailed();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("The game data could not be loaded"), std::string::npos) << *failure;
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, *failure));
    EXPECT_EQ(engine::Engine::Get().activeScene(), 0);
    EXPECT_FALSE(h.Object("GameScene"));
    EXPECT_EQ(DataManager::Instance().User().chapter, 1);  // untouched default, never saved
    EXPECT_FALSE(std::filesystem::exists(data / "user.db"));
}

TEST_F(GameStarterTest, AnUnreadableProfileIsKeptAsideAndThePlayerIsTold) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // StartGame() reads the file.
    std::ofstream(data / "user.db") << "this is not a database";
    StartGame();
    h.StepSeconds(0.5f);

    EXPECT_FALSE(GameStarter::startFailed());
    EXPECT_TRUE(std::filesystem::exists(data / "user.db.unreadable"));
    const auto& shown = engine::MessageBox::shown();
    // Asserted, not merely expected, because the lines below index the first box.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, DataManager::Instance().PlayerDataFault());
    EXPECT_FALSE(shown[0].message.empty());
    EXPECT_EQ(DataManager::Instance().User().chapter, 1);  // a new profile, at level 1
}

// Replaces only the pause call of the scripted provider and notes each flag in the order it
// arrives. The list belongs to the test and has to stay alive while pause calls can come in.
class PauseRecorder : public plugins::ads::ScriptedAdProvider {
  public:
    explicit PauseRecorder(std::vector<bool>* seen) : seen_(seen) {}
    void SetPaused(bool paused) override { seen_->push_back(paused); }

  private:
    std::vector<bool>* seen_;
};

TEST_F(GameStarterTest, PauseAndResumeReachTheAdNetworkWhileTheStartSceneLives) {
    std::vector<bool> seen;
    // The agent takes ownership of the recorder, so the test keeps its results in its own list
    // instead of in the provider.
    IronSource::Agent().SetProvider(std::make_unique<PauseRecorder>(&seen));
    Set("publisher.isEurope", "true");  // holds start-up in the start scene
    StartGame();
    engine::Engine::Get().SendApplicationPause(true);
    engine::Engine::Get().SendApplicationPause(false);
    // Comparing the whole list also rules out repeated or additional calls.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(GameStarterTest, AskingForStartUpAgainDoesNotRunItTwice) {
    auto& ads = plugins::ads::ScriptedAdProvider::Install();
    StartGame();
    ASSERT_TRUE(GameStarter::instance());
    // The first run has already finished its work in StartGame(); a second one would raise both
    // counts below to 2.
    GameStarter::instance()->sdkInit();
    EXPECT_EQ(ads.interstitialLoads(), 1);
    const auto events = AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "logMainPageShow"), 1);
}

}  // namespace
