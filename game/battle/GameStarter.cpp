#include "game/battle/GameStarter.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/ui/MessageBox.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/data/DataManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/promo/SplashManager.h"
#include "game/publisher/TarnwickSDK.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/IronSourceEvents.h"
#include "plugins/ads/IronSourceTypes.h"

namespace {

struct StarterState {
    engine::Ref<GameStarter> instance;
    std::optional<std::string> failure;
    bool started = false;
};

StarterState& Starter() {
    static StarterState state;
    static const bool resetRegistered = (engine::OnReset([] { state = StarterState{}; }), true);
    (void)resetRegistered;
    return state;
}

}  // namespace

GameStarter* GameStarter::instance() { return Starter().instance.get(); }

std::optional<std::string> GameStarter::startFailed() { return Starter().failure; }

void GameStarter::Awake() {
    Starter().instance = engine::Ref<GameStarter>(this);
    engine::Application::setNeverSleep(true);
    engine::Debug::Log("TarnwickSDK sdkInit...");
    TarnwickSDK::Init();
}

void GameStarter::Start() { sdkInit(); }

void GameStarter::OnDestroy() {
    if (Starter().instance.get() == this) Starter().instance.Reset();
}

void GameStarter::OnApplicationPause(bool isPaused) {
    plugins::ads::IronSource::Agent().onApplicationPause(isPaused);
}

bool GameStarter::NeedsConsent() const {
    // Consent is only asked of the SDK for a device in Europe.
    return TarnwickSDK::IsEurope() && !TarnwickSDK::IsPersonalizedAdAgree();
}

void GameStarter::ShowConsentPanel() {
    engine::Transform* own = transform();
    if (engine::Transform* splash = own->Find("Splash")) splash->gameObject()->SetActive(false);
    if (engine::Transform* panel = own->Find("europeAgree"))
        panel->gameObject()->SetActive(true);
    else
        engine::Debug::LogError("GameStarter: the start scene has no \"europeAgree\" panel");
}

void GameStarter::sdkInit() {
    if (NeedsConsent()) {
        ShowConsentPanel();
        return;
    }
    // Start-up runs once per process, however often a control asks for it.
    if (Starter().started) {
        engine::Debug::LogWarning("GameStarter: start-up has already run");
        return;
    }
    Starter().started = true;
    Script::Utils::FlurryTools::Instance().DC_OPEN_APP();
    StartIronSource();
    plugins::ads::IronSource::Agent().setConsent(true);
    TarnwickSDK::SetPersonalizedAdAgree(true);
    Script::Utils::ShowRewardedVideoManager2::Instance().LoadRewardVideo();
    Script::Utils::ShowInterstitialManager2::Instance().LoadInterstitialViedo();
    if (!InitGameData()) return;
    // A start scene that carries the promotion splash lets the splash open the game scene.
    if (!GameCenter::SplashManager::ShowIfCarried(gameObject())) GotoGameScene();
}

void GameStarter::StartIronSource() {
    using plugins::ads::IronSourceAdUnits;
    auto& agent = plugins::ads::IronSource::Agent();
    const std::string appKey = engine::Settings::GetString(kAppKeySetting);
    agent.init(appKey, {IronSourceAdUnits::REWARDED_VIDEO});
    agent.init(appKey, {IronSourceAdUnits::INTERSTITIAL});
    agent.setAdaptersDebug(true);
    agent.shouldTrackNetworkState(true);
    agent.validateIntegration();
    // The receiver takes the network's callbacks by itself; a scene without one is worth a word.
    engine::GameObject* events = engine::GameObject::Find("IronSourceEvents");
    if (!events || !events->GetComponent<plugins::ads::IronSourceEvents>())
        engine::Debug::LogWarning("GameStarter: no IronSourceEvents receiver in the start scene");
}

bool GameStarter::InitGameData() {
    auto& data = Script::Data::DataManager::Instance();
    if (!data.Start()) {
        // DataManager has logged the fault already.
        Starter().failure = data.ConfigFault();
        return false;
    }
    // An unreadable profile was kept aside and a new one started, or saving fails: the player
    // hears of it rather than losing progress silently.
    if (const std::string fault = data.PlayerDataFault(); !fault.empty())
        engine::MessageBox::Show(Quorl_Framework::LanguageMgr::GetText("tips"), fault);
    if (data.User().chapter <= 0) {
        data.User().chapter = 1;
        data.UpdateUser();
    }
    return true;
}

void GameStarter::GotoGameScene() { engine::Engine::Get().LoadSceneAsync(kGameScene); }
