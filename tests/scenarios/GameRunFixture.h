#pragma once
// A whole game run, as the program runs it: the real start scene and game scene, the generated
// configuration, a fresh player in a temporary data folder, the scripted ad network (a test
// decides when a video is ready and when it has been watched). Play() lets the bot play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/bot/AutoPlayer.h"
#include "app/bot/Screen.h"
#include "engine/core/GameObject.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/data/DataManager.h"
#include "game/ui/UiController.h"
#include "plugins/ads/ScriptedAdProvider.h"
#include "tests/game/battle/StartSceneFixture.h"

namespace scenario {

class GameRun : public starttest::StartSceneTest {
  protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        ads = &plugins::ads::ScriptedAdProvider::Install();
    }

    // From the start scene to the home screen of the game scene.
    void EnterGame() {
        StartGame();
        StepUntilGameScene();
        ASSERT_TRUE(h.StepUntil([this] { return AtHome(); }, 10.0f))
            << "the game scene never showed its home screen";
        h.Step();  // the scene's first frame: the level is built on it
    }

    GameAllManager& manager() { return *GameAllManager::Current(); }
    UiController& ui() { return *manager().uiManager.As<UiController>(); }
    BulletsGun& gun() { return *manager().bullet; }
    TowerBuilder& tower() { return *manager().CurrentTower(); }
    static Script::Data::DataManager& data() { return Script::Data::DataManager::Instance(); }
    Script::Data::User& user() { return data().User(); }

    bool Shows(const std::string& path) const { return ActiveInScene(path); }
    static bool AtHome() { return gapshot::bot::AtHome(); }

    // Marks a level reached and picks it on the home screen, as the stage list does.
    void ChooseLevel(int level) {
        if (user().chapter < level) {
            user().chapter = level;
            data().UpdateUser();
        }
        if (!data().GetUserLevelData(level)) data().UpdateUserLevelStar(level, 0, 0);
        manager().SetGameLevel(level);
        ui().initUI();
    }

    // A tap on the home screen: the battle starts; then frames until the cannon fires.
    void StartBattle() {
        h.PressTouch();
        h.Step();
        h.ReleaseTouch();
        ASSERT_TRUE(h.StepUntil([this] { return gun().GetGameState(); }, 5.0f))
            << "the cannon never started firing";
    }

    // The scripted network plays what was asked: videos watched to the end, interstitials shut.
    void ServeAds() {
        if (ads->videoShowing()) ads->FinishVideo();
        if (ads->interstitialShowing()) ads->CloseInterstitial();
    }

    // The bot plays until `done()` or `seconds` of game time; true when `done()` held.
    bool Play(const std::function<bool()>& done, float seconds) {
        ads->MakeVideoReady();
        for (float t = 0; t < seconds; t += engine::test::Harness::kFrame) {
            if (done()) return true;
            ServeAds();
            bot.BeforeFrame(engine::test::Harness::kFrame);
            h.Step();
        }
        return done();
    }

    plugins::ads::ScriptedAdProvider* ads = nullptr;
    gapshot::bot::AutoPlayer bot;
};

}  // namespace scenario
