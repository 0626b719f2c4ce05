// The settings panel through the real scenes: the switches, what closing saves, the
// Europe-only block and clearing the stored preferences.
#include <SQLiteCpp/SQLiteCpp.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publisher/TarnwickSDK.h"
#include "game/ui/OffLinePanel.h"
#include "plugins/publisher/ConsentStore.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

// Clicks through the settings panel in a running game and compares what is shown, the live player
// record and what has reached storage. The switches change the live record on the click, while the
// stored value is checked after CloseBtn or a restart. Tests enter the game and open the panel
// before pressing its parts. The Europe tests add a region setting and a saved consent before the
// game starts.
const std::string kPanel = "Canvas/SettingPanel/";

class SettingsPanel : public GameRun {
  protected:
    void OpenSettings() {
        ASSERT_TRUE(h.Click("Canvas/startPanel/setBtn"));
        h.Step();
        ASSERT_TRUE(Shows("Canvas/SettingPanel"));
    }
    void Press(const std::string& part) {
        ASSERT_TRUE(h.Click(kPanel + part)) << part;
        h.Step();
    }
    // Flushes pending writes, then reads the database file over its own connection, so the result
    // is the saved value and not the one in user(). The column name is pasted into the SQL and
    // must name a real column.
    int StoredUser(const char* column) {
        data().FlushPlayerWrites();
        // The qualified name is needed because GameRun::data() hides the fixture's data folder.
        SQLite::Database db((StartSceneTest::data / "user.db").string());
        return db.execAndGet(std::string("SELECT ") + column + " FROM user").getInt();
    }
    bool ClickSounds() {
        auto* source = h.Object("Canvas")->GetComponent<engine::AudioSource>();
        // Stopped first, so a sound left from an earlier click cannot count as this one.
        source->Stop();
        // A button with the click sound that changes nothing: the stage list's.
        if (!h.Click("Canvas/startPanel/stage")) return false;
        const bool playing = source->isPlaying();
        h.Object("Canvas/StagePanel")->SetActive(false);
        return playing;
    }
};

TEST_F(SettingsPanel, OutsideEuropeOnlyTheTwoSwitchesShow) {
    EnterGame();
    OpenSettings();
    EXPECT_TRUE(Shows(kPanel + "muteBtn"));
    EXPECT_TRUE(Shows(kPanel + "shockBtn"));
    EXPECT_FALSE(Shows(kPanel + "europPan"));
}

TEST_F(SettingsPanel, SoundOffSilencesTheClicksAndClosingSavesIt) {
    EnterGame();
    // Proves the click is audible to begin with, so the later silence comes from the switch.
    EXPECT_TRUE(ClickSounds());
    OpenSettings();
    EXPECT_FALSE(Shows(kPanel + "muteBtn/offMark"));
    Press("muteBtn");
    EXPECT_EQ(user().soundOn, 0);
    EXPECT_TRUE(Shows(kPanel + "muteBtn/offMark"));
    Press("CloseBtn");
    EXPECT_FALSE(Shows("Canvas/SettingPanel"));
    EXPECT_FALSE(ClickSounds());
    h.Step(2);
    EXPECT_EQ(StoredUser("soundOn"), 0);

    // Back on: the next click sounds again, and the panel opens as it was left.
    OpenSettings();
    Press("muteBtn");
    EXPECT_FALSE(Shows(kPanel + "muteBtn/offMark"));
    Press("CloseBtn");
    EXPECT_TRUE(ClickSounds());
}

TEST_F(SettingsPanel, VibrationVibratesOnceWhenSwitchedOnAndNotWhenOff) {
    EnterGame();
    OpenSettings();
    // The counter belongs to the whole application, so the test compares differences: switching
    // off adds 0, switching on adds 1.
    const int before = engine::Application::vibrations();
    Press("shockBtn");
    EXPECT_EQ(user().shakeOn, 0);
    EXPECT_TRUE(Shows(kPanel + "shockBtn/offMark"));
    EXPECT_EQ(engine::Application::vibrations(), before);
    Press("shockBtn");
    EXPECT_EQ(user().shakeOn, 1);
    EXPECT_FALSE(Shows(kPanel + "shockBtn/offMark"));
    EXPECT_EQ(engine::Application::vibrations(), before + 1);
}

TEST_F(SettingsPanel, LeavingWithoutClosingKeepsTheStoredSwitches) {
    EnterGame();
    OpenSettings();
    Press("muteBtn");
    Press("shockBtn");
    h.Step(2);
    Restart();
    // SetUp installed the provider for the first run, so it is installed again before the second
    // one enters the game.
    ads = &plugins::ads::ScriptedAdProvider::Install();
    EnterGame();
    EXPECT_EQ(user().soundOn, 1);
    EXPECT_EQ(user().shakeOn, 1);
}

class EuropeSettings : public SettingsPanel {
  protected:
    // Both values must be in place before EnterGame. Without the saved consent the start scene
    // would show its consent card, which EnterGame does not click.
    void SetUp() override {
        SettingsPanel::SetUp();
        Set("publisher.isEurope", "true");
        plugins::publisher::ConsentStore::Save(true);  // agreed at an earlier start
    }
};

TEST_F(EuropeSettings, TheAdvertisingSwitchTellsTheSdkAndShowsItsWord) {
    EnterGame();
    OpenSettings();
    ASSERT_TRUE(Shows(kPanel + "europPan"));
    EXPECT_EQ(h.TextAt(kPanel + "europPan/adOpenBtn/text"), "on");
    Press("europPan/adOpenBtn");
    EXPECT_FALSE(TarnwickSDK::IsPersonalizedAdAgree());
    EXPECT_EQ(h.TextAt(kPanel + "europPan/adOpenBtn/text"), "off");
    Press("europPan/adOpenBtn");
    EXPECT_TRUE(TarnwickSDK::IsPersonalizedAdAgree());
    EXPECT_EQ(h.TextAt(kPanel + "europPan/adOpenBtn/text"), "on");
}

TEST_F(EuropeSettings, ClearingAsksFirstThenEmptiesThePreferencesAndQuits) {
    EnterGame();
    ChooseLevel(10);  // an offline reward is paid from chapter 5
    // A preference unrelated to the panel, planted to show that clearing reaches beyond the
    // panel's own settings.
    engine::PlayerPrefs::SetInt("RateShow", 1);
    OpenSettings();
    Press("europPan/clearBtn");
    ASSERT_TRUE(Shows(kPanel + "europPan/alertPa"));
    Press("europPan/alertPa/noClear");
    EXPECT_FALSE(Shows(kPanel + "europPan/alertPa"));
    EXPECT_FALSE(engine::Application::quitRequested());

    Press("europPan/clearBtn");
    Press("europPan/alertPa/trueClear");
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("RateShow"));
    EXPECT_FALSE(TarnwickSDK::IsPersonalizedAdAgree());

    // The game closes; the next start asks for consent again and pays nothing for the absence.
    Restart();
    // Looked up before StartGame, so the new run has had no chance to write the key itself.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(OffLinePanel::prevOffLineLocal));
    ads = &plugins::ads::ScriptedAdProvider::Install();
    // EnterGame is spelled out here because the consent card has to be clicked between starting
    // and waiting for the game scene.
    StartGame();
    ASSERT_TRUE(ActiveInScene("Canvas/europeAgree"));
    ASSERT_TRUE(h.Click("Canvas/europeAgree/Card/StartBtn"));
    h.Step();
    StepUntilGameScene();
    ASSERT_TRUE(h.StepUntil([] { return AtHome(); }, 10.0f));
    h.StepSeconds(1);
    EXPECT_FALSE(Shows("Canvas/offlinePanel"));
    // ChooseLevel saved chapter 10 through UpdateUser, so its survival shows that clearing the
    // preferences leaves the database alone.
    EXPECT_EQ(user().chapter, 10) << "the player database is kept";
}

}  // namespace
}  // namespace scenario
