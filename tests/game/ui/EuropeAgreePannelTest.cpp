// The consent panel of the start scene, used as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/IronSourceTypes.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/publisher/ConsentStore.h"
#include "tests/game/battle/StartSceneFixture.h"

namespace {

using plugins::ads::IronSource;
using plugins::android::AndroidDevice;
using plugins::publisher::ConsentStore;

// Plays the consent question through the real start scene and checks what each answer sets in
// motion. The region is set before the game starts, so start-up halts at the panel. Tests then
// click its buttons and read the results from the consent store, the ad network, the analytics
// events, the log and the list of started activities. Restarting and starting again shows which
// answer was remembered.
constexpr const char* kPanel = "Canvas/europeAgree";
// Ends in a slash so that a button's name can be appended directly.
constexpr const char* kCard = "Canvas/europeAgree/Card/";

class EuropeAgreePannelTest : public starttest::StartSceneTest {
  protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        // Has to come before StartGame(), as start-up decides whether the panel is shown.
        Set("publisher.isEurope", "true");
        StartGame();
        // A fatal failure in SetUp keeps the test body from running, so no test clicks on a panel
        // that never appeared.
        ASSERT_TRUE(ActiveInScene(kPanel));
    }
    // The assertion leaves only this helper; the calling test is marked failed but carries on.
    void ClickOn(const std::string& button) {
        ASSERT_TRUE(h.Click(kCard + button)) << button;
        h.Step(1);
    }
    // The rewarded-video unit stands for the whole network here.
    static bool AdNetworkStarted() {
        return IronSource::Agent().IsUnitStarted(plugins::ads::IronSourceAdUnits::REWARDED_VIDEO);
    }
};

TEST_F(EuropeAgreePannelTest, ShowsItsTextsInThePlayersLanguage) {
    EXPECT_FALSE(ActiveInScene("Canvas/Splash"));
    EXPECT_EQ(h.TextAt(std::string(kCard) + "Title"), "Your Privacy");
    EXPECT_NE(h.TextAt(std::string(kCard) + "Text").find("personalised ads"), std::string::npos);
    EXPECT_EQ(h.TextAt(std::string(kCard) + "StartBtn/caption"), "Agree");
    EXPECT_EQ(h.TextAt(std::string(kCard) + "closeBtn/caption"), "Disagree");
    EXPECT_EQ(h.TextAt(std::string(kCard) + "uabtn/caption"), "User Agreement");
    EXPECT_EQ(h.TextAt(std::string(kCard) + "ppbtn/caption"), "Privacy Policy");
    // The full list is compared, so an event sent ahead of the player's answer would fail the
    // test.
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"logGdprPageShow"}));
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty());
}

TEST_F(EuropeAgreePannelTest, AgreeingRecordsConsentAndResumesStartUp) {
    // Nothing may start while the question is open; without this check, the one after the click
    // would prove little.
    EXPECT_FALSE(AdNetworkStarted());
    ClickOn("StartBtn");

    EXPECT_TRUE(ConsentStore::Load());
    EXPECT_TRUE(AdNetworkStarted());
    // The consent is optional, so an answer never passed on is distinct from a refusal.
    EXPECT_EQ(IronSource::Agent().consent(), std::optional<bool>(true));
    // The panel is gone from the scene, not just hidden.
    EXPECT_FALSE(h.Object(kPanel));
    const auto events = AnalyticsEvents();
    // Start-up goes on and sends more events, so only the first two are tied to a position. The
    // size check guards the indexing below.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "logGdprPageShow");
    EXPECT_EQ(events[1], "logGdprAgree");
    EXPECT_TRUE(Sent("logMainPageShow"));
    StepUntilGameScene();
    EXPECT_TRUE(h.Object("world"));
    EXPECT_FALSE(engine::Application::quitRequested());

    // The next start remembers the answer.
    Restart();
    StartGame();
    EXPECT_FALSE(ActiveInScene(kPanel));
    // Started without a click this time, from the stored answer.
    EXPECT_TRUE(AdNetworkStarted());
}

TEST_F(EuropeAgreePannelTest, RefusingQuitsWithoutStartingAnythingAndAsksAgainNextTime) {
    ClickOn("closeBtn");

    EXPECT_TRUE(engine::Application::quitRequested());
    // The refusal is passed to the ad network's agent even though its ad unit is never started.
    EXPECT_EQ(IronSource::Agent().consent(), std::optional<bool>(false));
    EXPECT_FALSE(ConsentStore::Load());
    EXPECT_FALSE(AdNetworkStarted());
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"logGdprPageShow", "logGdprDisagree"}));
    // The player's database has not been created, so start-up stopped before that point.
    EXPECT_FALSE(std::filesystem::exists(data / "user.db"));
    // Gives a wrongly resumed start-up time to leave scene 0.
    h.StepSeconds(0.5f);
    EXPECT_EQ(engine::Engine::Get().activeScene(), 0);

    Restart();
    StartGame();
    // A refusal is not remembered as an answer, so the question returns.
    EXPECT_TRUE(ActiveInScene(kPanel));
    EXPECT_FALSE(AdNetworkStarted());
}

TEST_F(EuropeAgreePannelTest, TheLinksOpenTheDocumentAddressesInTheBrowser) {
    struct Case {
        const char* button;
        const char* setting;
    };
    const Case cases[] = {{"uabtn", "documents.userAgreement"},
                          {"ppbtn", "documents.privacyPolicy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Built from the button's name, so two links wired to each other's setting would be
        // noticed.
        const std::string address = "https://docs.example/" + std::string(c.button);
        // Set while the panel is already open, so the address has to be read at the click, not at
        // start-up.
        Set(c.setting, address);
        // The list keeps growing across the cases, so each one checks for exactly one new entry.
        const size_t before = AndroidDevice::Get().started().size();
        ClickOn(c.button);
        ASSERT_EQ(AndroidDevice::Get().started().size(), before + 1);
        const auto& opened = AndroidDevice::Get().started().back();
        EXPECT_EQ(opened.action, "android.intent.action.VIEW");
        EXPECT_EQ(opened.data, address);
        EXPECT_EQ(opened.handlerPackage, plugins::android::kDefaultBrowserPackage);
    }
    // Reading the documents changes nothing about consent.
    EXPECT_TRUE(ActiveInScene(kPanel));
    EXPECT_FALSE(ConsentStore::Load());
    EXPECT_FALSE(AdNetworkStarted());
}

TEST_F(EuropeAgreePannelTest, ALinkThatCannotBeOpenedOnlyWarns) {
    // With no browser installed, the first click has an address but nothing to open it.
    ASSERT_TRUE(AndroidDevice::Get().Uninstall(plugins::android::kDefaultBrowserPackage));
    ClickOn("ppbtn");
    Set("documents.userAgreement", "");
    ClickOn("uabtn");

    EXPECT_TRUE(AndroidDevice::Get().started().empty());
    // The warnings come in click order: the first is about the absent browser, the second names
    // the setting.
    const auto warnings = h.log().Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("ActivityNotFoundException"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("documents.userAgreement"), std::string::npos) << warnings[1];
    EXPECT_TRUE(ActiveInScene(kPanel));
}

}  // namespace
