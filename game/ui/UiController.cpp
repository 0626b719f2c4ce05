#include "game/ui/UiController.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/ChestMgr.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/data/LevelRules.h"
#include "game/framework/CommonUtils.h"
#include "game/framework/EventMgr.h"
#include "game/framework/LanguageMgr.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/TipMgr.h"
#include "game/ui/TowerCountdown.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"
#include "game/ui/UserItemManageUI.h"

using engine::GameObject;
using engine::Ref;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::LanguageMgr;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;
using Script::Utils::REWARD_TYPE;

namespace {

constexpr float kFireWaitStep = 0.4f;
constexpr float kCameraMoveTime = 0.4f;
const engine::Vec3 kBattleCameraPosition{0, 10.69f, -7.85f};
const engine::Vec3 kBattleCameraRotation{30, 0, 0};
constexpr float kCounterTime = 1;
constexpr float kReliveWait = 5;
constexpr float kComboShowTime = 2;
constexpr float kComboPopTime = 0.1f;
constexpr float kSlowMotionCooldown = 30;
constexpr int kReviveDiamonds = 5;
constexpr int kDiamondSound = 14;
constexpr int kFloorColours = 8;
constexpr const char* kTowerTimeAni = "PlayTowerTimeAni";
constexpr const char* kFireWait = "WaitForTowerThenFire";
constexpr const char* kNotEnoughDiamonds = "Not enough diamonds";

GameObject* ChildObject(const GameObject* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(const GameObject* parent, std::string_view path) {
    GameObject* go = ChildObject(parent, path);
    return go ? go->GetComponent<T>() : nullptr;
}

void Show(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

template <class T>
void Show(const Ref<T>& part, bool visible) {
    if (T* p = part.get()) p->gameObject()->SetActive(visible);
}
void Show(const Ref<GameObject>& go, bool visible) { Show(go.get(), visible); }

bool Visible(const GameObject* go) { return go && go->activeInHierarchy(); }

// The number a counter shows, 0 when it shows none.
int ShownNumber(const engine::Text* text) {
    if (!text) return 0;
    int value = 0;
    const std::string& s = text->text;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->sprite = sprite;
}

// The sprite of a template image child (the strips' active / inactive looks).
std::shared_ptr<engine::Sprite> SpriteOf(const GameObject* parent, std::string_view path) {
    const auto* image = ChildComponent<engine::Image>(parent, path);
    return image ? image->sprite : nullptr;
}

Script::Data::User& Player() { return DataManager::Instance().User(); }

// The level run this interface drives; every call through it is skipped without one.
GameAllManager* Battle() { return BattleReach::Manager(); }

// The counter tween: whole numbers from `from` to `to`, written as decimals.
engine::TweenHandle CountTo(engine::Text* text, int from, int to) {
    if (!text) return {};
    Ref<engine::Text> target(text);
    return engine::Tweening::To(
        Ref<engine::Object>(text), [from] { return from; },
        [target](int v) {
            if (auto* t = target.get()) t->text = std::to_string(v);
        },
        to, kCounterTime);
}

// What each kind of rewarded video reports once earned: a plain event, then the rewarded-ad
// record under the placement key. The first three report before their reward is given.
struct RewardReport {
    REWARD_TYPE type;
    const char* event;
    const char* key;
    bool reportFirst;
};
constexpr RewardReport kRewardReports[] = {
    {REWARD_TYPE::RELIVE, FlurryTools::PLAY_RESURRECTION_ov, FlurryTools::RESURRECTION, true},
    {REWARD_TYPE::UNLOCK, FlurryTools::PLAY_ITEMS_ov, FlurryTools::ITEMUNLOCK, true},
    {REWARD_TYPE::UPGRADE, FlurryTools::PLAY_MAIN_ov, FlurryTools::ITEMUPGRADE, true},
    {REWARD_TYPE::UPGRADE2, FlurryTools::PLAY_MAIN_ov2, FlurryTools::ITEMUPGRADE2, false},
    {REWARD_TYPE::CHEST, FlurryTools::CHESTBOX_ov, FlurryTools::CHESTBOX, false},
    {REWARD_TYPE::DOUBLE, FlurryTools::DOUBLE_REWARD_ov, FlurryTools::DOUBLE_REWARD, false},
    {REWARD_TYPE::OFFLINE, FlurryTools::OFFLINE_REWARD_ov, FlurryTools::OFFLINE_REWARD, false},
};

void Report(const RewardReport& r) {
    FlurryTools::Instance().FlurryLogEvent(r.event);
    FlurryTools::Instance().AdvRewarded(r.key);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void UiController::Awake() {
    FindParts();
    Show(hitCount, false);
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &UiController::OnRewardVideoState));
    EventMgr::AddListener(EventType::RefreshStar,
                          EventMgr::Act(this, &UiController::OnRefreshStar));
    EventMgr::AddListener(EventType::RefreshDiamond,
                          EventMgr::Act(this, &UiController::OnRefreshDiamond));
    listening_ = true;
    seamsInstalled_ = false;  // a copy of a live controller has installed nothing yet
}

void UiController::FindParts() {
    GameObject* root = gameObject();
    startPanel = ChildObject(root, "startPanel");
    battlePanel = ChildObject(root, "battlePanel");
    finishPanel = ChildComponent<FinishPanel>(root, "FinishPanel");
    FailPanel = ChildObject(root, "FailPanel");
    relivePanel = ChildObject(root, "relivePanel");
    upgradePanel = ChildObject(root, "upgradePanel");
    chestPopup = ChildComponent<ChestPopup>(root, "chestPopup");
    shopPanel = ChildObject(root, "ShopPanel");
    stagePanel = ChildObject(root, "StagePanel");
    upgradePopup = ChildComponent<UpgradePopup>(root, "UpgradePopup");
    unlockWeapon = ChildComponent<UnlockWeapon>(root, "UnlockWeapon");
    diamondAnimator = ChildComponent<engine::Animator>(root, "DiamondAni");
    diamondCount = ChildComponent<engine::Text>(root, "Panel/diamond/count");
    starCount = ChildComponent<engine::Text>(root, "Panel/star/count");
    offLinePanel = ChildComponent<OffLinePanel>(root, "offlinePanel");
    warningGo = ChildObject(root, "Warning");

    GameObject* home = startPanel.get();
    setButon = ChildComponent<engine::Button>(home, "setBtn");
    currentStageText = ChildComponent<engine::Text>(home, "stage_num");
    stageButton = ChildComponent<engine::Button>(home, "stage");

    GameObject* hud = battlePanel.get();
    countDown = ChildComponent<engine::Image>(hud, "laserBtn/timeProgress");
    hitCount = ChildObject(hud, "hitShow");
    laserBtn = ChildComponent<engine::RectTransform>(hud, "laserBtn");
    btimeBtn = ChildComponent<engine::RectTransform>(hud, "bulletTimeBtn");
    towerBlood = ChildComponent<engine::Image>(hud, "bloodBg/bloodPrc");
    towerBlood2 = ChildComponent<engine::Image>(hud, "bloodBg/ColorBg");
    towerTimeImage = ChildComponent<engine::Image>(hud, "bloodBg/timeBg/time_progress");
    towerTimeText = ChildComponent<engine::Text>(hud, "bloodBg/timeBg/time_text");
    towerBloodText = ChildComponent<engine::Text>(hud, "bloodBg/blood_num");
    timeAniText = ChildComponent<engine::Text>(hud, "time/time_text");

    soundSource_ = GetComponent<engine::AudioSource>();
    touchScreen_ = ChildComponent<engine::TouchButton>(root, "touchScreen");
    lockInput_ = ChildObject(root, "lockInput");
    unlockGun_ = ChildObject(root, "unlockGun");
    settingPanel_ = ChildObject(root, "SettingPanel");
    europeAgree_ = ChildObject(root, "europeAgree");
    reliveGiveUp_ = ChildObject(relivePanel.get(), "confirm");
    reliveVideo_ = ChildComponent<engine::Image>(relivePanel.get(), "confirm2");
    reliveProgress_ = ChildComponent<engine::Image>(relivePanel.get(), "progress_bg/progress");
    flyText_ = ChildObject(ChildObject(root, "DiamondAni"), "fly_text");
}

void UiController::Start() {
    WireButtons();
    ShowStartPanel();
    Show(battlePanel, false);
    Show(FailPanel, false);
    Show(relivePanel, false);
    Show(upgradePanel, false);
    if (auto* touch = touchScreen_.get()) {
        touch->onPress.AddListener(Ref<engine::Object>(this), [this] {
            if (!fireStart) BattleStart();
        });
    }
    initUI();
    if (auto* offline = offLinePanel.get()) offline->ShowOffLine();
    GameAllManager* battle = Battle();
    OnRewardVideoState(battle && battle->RewardVideoIsReady());
    if (auto* stage = stageButton.get())
        stage->onClick.AddListener(Ref<engine::Object>(this), [this] { OnStageClick(); });
    InstallAdsSeams();
}

void UiController::WireButtons() {
    // Each listener is dropped with the controller, so it may hold `this`.
    auto wire = [this](engine::Button* button, void (UiController::*handler)()) {
        if (button)
            button->onClick.AddListener(Ref<engine::Object>(this),
                                        [this, handler] { (this->*handler)(); });
    };
    GameObject* home = startPanel.get();
    GameObject* fail = FailPanel.get();
    GameObject* relive = relivePanel.get();
    wire(ChildComponent<engine::Button>(home, "rankBtn"), &UiController::onRankBtn);
    wire(ChildComponent<engine::Button>(fail, "rankBtn"), &UiController::onRankBtn);
    wire(ChildComponent<engine::Button>(home, "noAdBtn"), &UiController::onNoAdsBtn);
    wire(setButon.get(), &UiController::onSetBtn);
    if (auto* rt = btimeBtn.get())
        wire(rt->gameObject()->GetComponent<engine::Button>(), &UiController::onSLowBtn);
    if (auto* rt = laserBtn.get())
        wire(rt->gameObject()->GetComponent<engine::Button>(), &UiController::onLaserBtn);
    wire(ChildComponent<engine::Button>(fail, "retryBtn"), &UiController::onRetryBtn);
    wire(ChildComponent<engine::Button>(relive, "confirm"), &UiController::onGiveUpBtn);
    wire(ChildComponent<engine::Button>(relive, "confirm2"), &UiController::onAdsReliveBtn);
}

void UiController::InstallAdsSeams() {
    using Script::Utils::AdsSeams;
    const Ref<UiController> self(this);
    AdsSeams::SetVedioPlayDone([self](REWARD_TYPE type) {
        if (UiController* c = self.get()) c->VedioPlayDone(type);
    });
    AdsSeams::SetBattleResume([] { BattleReach::ResumeBattle(); });
    AdsSeams::SetTipDisplay([](const std::string& text) { TipMgr::Instance().ShowTip(text); });
    seamsInstalled_ = true;
}

void UiController::Update() {
    if (bulletTimeDown > 0) bulletTimeDown -= engine::Time::deltaTime();
    if (outCountDown > 0) {
        outCountDown -= engine::Time::deltaTime();
        // A pop in the first tenth of a second: the two scales point the same way, so the
        // spherical blend between them is the straight one.
        const float t = std::min((kComboShowTime - outCountDown) / kComboPopTime, 1.0f);
        const float s = engine::mathf::Lerp(1.2f, 1.0f, t);
        if (GameObject* combo = hitCount.get()) combo->transform()->setLocalScale({s, s, s});
        if (outCountDown <= 0) {
            outCountDown = 0;
            Show(hitCount, false);
        }
    }
}

void UiController::OnDestroy() {
    if (listening_) {
        EventMgr::RemoveListener(EventType::RewardVideoState,
                                 EventMgr::Act(this, &UiController::OnRewardVideoState));
        EventMgr::RemoveListener(EventType::RefreshStar,
                                 EventMgr::Act(this, &UiController::OnRefreshStar));
        EventMgr::RemoveListener(EventType::RefreshDiamond,
                                 EventMgr::Act(this, &UiController::OnRefreshDiamond));
        listening_ = false;
    }
    if (seamsInstalled_) {
        using Script::Utils::AdsSeams;
        AdsSeams::SetVedioPlayDone({});
        AdsSeams::SetBattleResume({});
        AdsSeams::SetTipDisplay({});
        seamsInstalled_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Home screen and battle start

void UiController::ShowStartPanel() {
    Show(startPanel, true);
    GameAllManager* battle = Battle();
    if (battle) battle->gameState = 1;
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) {
        upgrades->OnBottomBtnClick(true);
        if (userData) upgrades->loadCanoonUpgrade();
    }
    if (battle)
        SetText(currentStageText.get(), "STAGE " + std::to_string(battle->GetNowGameLevel()));
}

void UiController::initUI() {
    userData = &Player();
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->Init();
    SetText(diamondCount.get(), std::to_string(userData->diamaond));
    SetText(starCount.get(), std::to_string(userData->starsNow));
    Show(ChildObject(startPanel.get(), "noAdBtn"), false);
    if (Visible(startPanel.get())) ShowStartPanel();
    if (GameAllManager* battle = Battle()) updateBattleStageState(battle->GetNowGameLevel());
}

void UiController::BattleStart() {
    if (!Visible(startPanel.get())) return;
    fireStart = true;
    GameAllManager* battle = Battle();
    if (battle) battle->gameState = 2;
    Show(startPanel, false);
    Show(battlePanel, true);

    if (GameObject* skill = laserBtn ? laserBtn->gameObject() : nullptr) {
        Show(ChildObject(skill, "showx"), false);
        if (auto* button = skill->GetComponent<engine::Button>()) button->setInteractable(false);
    }
    SetSkillIconToEquippedGun();
    if (auto* overlay = countDown.get()) overlay->setFillAmount(1);

    FlurryTools::Instance().BattleStart(battle ? battle->GetNowGameLevel() : Player().chapter);
    StartCoroutine(kFireWait, WaitForTowerThenFire());

    if (engine::Camera* cam = engine::Camera::main()) {
        engine::TweenLocalMove(cam->transform(), kBattleCameraPosition, kCameraMoveTime);
        engine::TweenLocalRotate(cam->transform(), kBattleCameraRotation, kCameraMoveTime);
    }
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) {
        upgrades->OnRightBtnClick(1);
        upgrades->OnBottomBtnClick(false);
    }
    if (ChestMgr* chest = ChestMgr::Instance()) chest->StartTimer();
}

engine::Routine UiController::WaitForTowerThenFire() {
    for (;;) {
        GameAllManager* battle = Battle();
        if (!battle) co_return;
        if (battle->GetTowerOK()) {
            battle->startFire();
            co_return;
        }
        co_await engine::WaitForSeconds(kFireWaitStep);
    }
}

void UiController::SetSkillIconToEquippedGun() {
    GameAllManager* battle = Battle();
    auto* image = laserBtn ? laserBtn->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!battle || !battle->res || !image) return;
    const auto* gun = DataManager::Instance().GetItemConfig(Player().gunNowId);
    if (!gun) return;
    if (auto sprite = GameResConfig::Entry(battle->res->itemIcons, gun->skillIcon))
        image->sprite = sprite;
}

// ---------------------------------------------------------------------------------------------
// Counters

// The counter follows the stored diamonds on every RefreshDiamond, whoever raised it (the
// popups that pay diamonds raise it themselves), so this is the one place that draws it.
void UiController::updateDiamond() { EventMgr::Dispatch(EventType::RefreshDiamond); }

void UiController::OnRefreshDiamond() {
    diamondTweener.Kill();
    const int stored = Player().diamaond;
    const int shown = ShownNumber(diamondCount.get());
    FlyDiamond(stored - shown);
    diamondTweener = CountTo(diamondCount.get(), shown, stored);
}

void UiController::AddDiamond(int diamond) {
    Player().diamaond += diamond;
    DataManager::Instance().UpdateUser();
    updateDiamond();
}

void UiController::OnRefreshStar() {
    starTweener.Kill();
    starTweener = CountTo(starCount.get(), ShownNumber(starCount.get()), Player().starsNow);
}

void UiController::FlyDiamond(int addNum) {
    if (addNum <= 0) return;
    PlayClickSound(kDiamondSound);
    if (auto* anim = diamondAnimator.get()) {
        anim->gameObject()->SetActive(true);
        const std::string state = anim->GetCurrentAnimatorStateInfo().name;
        if (!state.empty()) anim->Play(state, -1, 0);
    }
    GameObject* fly = flyText_.get();
    if (!fly) return;
    SetText(ChildComponent<engine::Text>(fly, "text"), "+" + std::to_string(addNum));
    engine::Tweening::Kill(fly->transform());
    fly->transform()->setLocalPosition({0, 60, 0});
    engine::TweenLocalMoveY(fly->transform(), 160, 2);
    if (auto* group = fly->GetComponent<engine::CanvasGroup>()) {
        engine::Tweening::Kill(group);
        group->alpha = 1;
        engine::TweenFade(group, 0, 2).SetEase(engine::Ease::InQuart);
    }
}

// ---------------------------------------------------------------------------------------------
// Tower clock and hit-point bar

void UiController::RefreshTowerTime(float currentTime, float maxTime) {
    towerTimeNow_ = currentTime;
    if (auto* bar = towerTimeImage.get())
        bar->setFillAmount(maxTime > 0 ? currentTime / maxTime : 0);
    // A clock that overshoots zero by a frame reads 0s, never "-0s".
    SetText(towerTimeText.get(), fmt::format("{:.0f}s", std::max(currentTime, 0.0f)));
    // Halves go to the even neighbour (9.5 is 10, 8.5 is 8): the default rounding mode.
    const float t = std::nearbyint(currentTime);
    auto paint = [this](const engine::Color& c) {
        if (auto* bar = towerTimeImage.get()) bar->color = c;
        if (auto* text = towerTimeText.get()) text->color = c;
    };
    if (t >= 10 && towerTimeFirstReach) {
        towerTimeFirstReach = false;
        paint(engine::Color::White());
        Show(warningGo, false);
        StopTowerTimeAni();
    }
    if (t < 10 && !towerTimeFirstReach) {
        towerTimeFirstReach = true;
        paint(engine::Color::Red());
        Show(warningGo, true);
        StartCoroutine(kTowerTimeAni, PlayTowerTimeAni());
    }
    if (t <= 0) {
        Show(warningGo, false);
        StopTowerTimeAni();
    }
}

engine::Routine UiController::PlayTowerTimeAni() {
    return PlayCountdown(timeAniText, [this] { return towerTimeNow_; });
}

void UiController::StopTowerTimeAni() {
    StopCoroutine(kTowerTimeAni);
    Show(timeAniText, false);
}

void UiController::StopTowerTime() {
    Show(warningGo, false);
    StopTowerTimeAni();
}

void UiController::updateTowerBlood(float rate, int count, int change, int bloodNum) {
    const auto& colours = DataManager::Instance().bloodColor;
    engine::Image* front = towerBlood.get();
    engine::Image* back = towerBlood2.get();
    engine::Transform* bar = front ? front->transform()->parent() : nullptr;
    auto label = [&] {
        if (!bar) return;
        SetText(bar->gameObject()->GetComponentInChildren<engine::Text>(true),
                std::to_string(count - 1) + "F");
    };
    // The back bar shows the next floor's colour, never the same as the front one.
    auto drawBack = [&](int frontIndex) {
        if (count > 2) {
            Show(towerBlood2, true);
            int next = engine::Random::Range(0, kFloorColours);
            if (next == frontIndex) next = engine::Random::Range(0, kFloorColours);
            nextColor = next;
            if (back) back->color = colours[static_cast<size_t>(next)];
        } else {
            Show(towerBlood2, false);
        }
    };
    switch (change) {
        case 1:
            engine::TweenFillAmount(front, rate, 0.1f);
            break;
        case 2: {
            const int current = std::clamp(nextColor, 0, kFloorColours - 1);
            if (front) front->color = colours[static_cast<size_t>(current)];
            label();
            drawBack(current);
            break;
        }
        case 3:
            if (bar) engine::TweenScale(bar, engine::Vec3(0, 0, 0), 0.2f);
            break;
        case 4: {
            const int current = engine::Random::Range(0, kFloorColours);
            if (front) front->color = colours[static_cast<size_t>(current)];
            label();
            drawBack(current);
            if (bar) engine::TweenScale(bar, engine::Vec3(1, 1, 1), 0.2f);
            break;
        }
        default:
            break;
    }
    SetText(towerBloodText.get(), std::to_string(bloodNum));
}

// ---------------------------------------------------------------------------------------------
// Level strips and combo

void UiController::updateBattleStage(int count, int stage) {
    GameObject* info = ChildObject(battlePanel.get(), "stageInfo");
    if (!info) return;
    const auto done = SpriteOf(info, "finsp");
    const auto todo = SpriteOf(info, "nosp");
    for (int i = 0; i < 5; ++i) {
        GameObject* dot = ChildObject(info, std::to_string(i));
        if (!dot) continue;
        dot->SetActive(i < count);
        SetSprite(dot->GetComponent<engine::Image>(), i < stage ? done : todo);
    }
}

void UiController::updateBattleStageState(int level) {
    GameObject* strip = ChildObject(battlePanel.get(), "stageParent");
    if (!strip) return;
    const auto active = SpriteOf(strip, "active");
    const auto inactive = SpriteOf(strip, "inactive");
    auto slotText = [](GameObject* slot) {
        return slot ? slot->GetComponentInChildren<engine::Text>(true) : nullptr;
    };
    // Levels come in fives; the fifth slot is the boss level and lights up on it.
    const int lit = Script::Data::LevelRules::PlaceInFive(level);
    const bool boss = Script::Data::LevelRules::IsBoss(level);
    if (GameObject* fifth = ChildObject(strip, "4")) {
        SetSprite(fifth->GetComponent<engine::Image>(), boss ? active : inactive);
        if (auto* t = slotText(fifth))
            t->color = boss ? engine::Color::Black() : engine::Color::White();
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = ChildObject(strip, std::to_string(i));
        if (!slot) continue;
        SetSprite(slot->GetComponent<engine::Image>(), i == lit ? active : inactive);
        if (auto* t = slotText(slot)) {
            t->text = std::to_string(level - lit + i);
            t->color = i == lit ? engine::Color::Black() : engine::Color::White();
        }
    }
    const int chapter = Player().chapter;
    Show(ChildObject(strip, "stage2"), chapter < 2);
    Show(ChildObject(strip, "stage5"), chapter < 6);
}

void UiController::ShowHitCount(int count) {
    GameObject* combo = hitCount.get();
    if (!combo) return;
    combo->SetActive(true);
    const auto& buffs = DataManager::Instance().GameBuff;
    const bool doubled = std::any_of(buffs.begin(), buffs.end(), [](const auto& b) {
        return b && b->buffType == BUFF_TYPE::DoubleHit;
    });
    GameObject* used = ChildObject(combo, doubled ? "dbhit" : "nmlhit");
    Show(ChildObject(combo, doubled ? "nmlhit" : "dbhit"), false);
    Show(used, true);
    const int tier = std::min(count / 20 + 1, 4);
    for (int k = 1; k <= 4; ++k) {
        GameObject* stat = ChildObject(used, "stat" + std::to_string(k));
        if (!stat) continue;
        stat->SetActive(k == tier);
        if (k == tier)
            SetText(stat->GetComponentInChildren<engine::Text>(true), std::to_string(count));
    }
    outCountDown = kComboShowTime;
}

// ---------------------------------------------------------------------------------------------
// Skill and slow-motion buttons

void UiController::ShowLaserProgress(float count) {
    if (count < 0.5f) {
        if (GameObject* skill = laserBtn ? laserBtn->gameObject() : nullptr) {
            if (auto* button = skill->GetComponent<engine::Button>())
                button->setInteractable(false);
            Show(ChildObject(skill, "showx"), false);
        }
    }
    if (auto* overlay = countDown.get()) overlay->setFillAmount(1 - count);
}

void UiController::ShowLaserBtn() {
    if (GameObject* skill = laserBtn ? laserBtn->gameObject() : nullptr) {
        if (auto* button = skill->GetComponent<engine::Button>()) button->setInteractable(true);
        Show(ChildObject(skill, "showx"), true);
    }
    if (auto* overlay = countDown.get()) overlay->setFillAmount(0);
}

void UiController::onLaserBtn() {
    GameAllManager* battle = Battle();
    BulletsGun* gun = battle ? battle->bullet.get() : nullptr;
    if (!gun || !gun->fireEnegyBall()) return;
    if (GameObject* skill = laserBtn ? laserBtn->gameObject() : nullptr) {
        if (auto* button = skill->GetComponent<engine::Button>()) button->setInteractable(false);
        Show(ChildObject(skill, "showx"), false);
    }
    if (auto* overlay = countDown.get()) overlay->setFillAmount(1);
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::Use_skill);
}

void UiController::onSLowBtn() {
    if (bulletTimeDown > 0) return;
    if (GameAllManager* battle = Battle()) battle->startBulletTime();
    bulletTimeDown = kSlowMotionCooldown;
}

// ---------------------------------------------------------------------------------------------
// Small panels

void UiController::OperateLockInput(bool islock) { Show(lockInput_, islock); }

void UiController::SetChestPopupState(std::shared_ptr<BattleBuff> battleBuff) {
    if (ChestPopup* popup = chestPopup.get()) {
        popup->battleBuff = std::move(battleBuff);
        popup->gameObject()->SetActive(true);
    }
}

void UiController::ShowUPgradePopup(int itemType) {
    if (UpgradePopup* popup = upgradePopup.get()) {
        popup->itemType = itemType;
        popup->gameObject()->SetActive(true);
    }
}

void UiController::ShowItemGet(int _itemId, int Count) {
    GameObject* notice = unlockGun_.get();
    if (!notice) return;
    notice->SetActive(true);
    GameObject* diamond = ChildObject(notice, "diamond");
    GameObject* icon = ChildObject(notice, "ItemIcon");
    if (_itemId <= 0) {
        Show(icon, false);
        Show(diamond, true);
        if (diamond)
            SetText(diamond->GetComponentInChildren<engine::Text>(true),
                    "X" + std::to_string(Count));
    } else {
        Show(diamond, false);
        Show(icon, true);
        GameAllManager* battle = Battle();
        const auto* item = DataManager::Instance().GetItemConfig(_itemId);
        if (icon && item && battle && battle->res)
            SetSprite(icon->GetComponent<engine::Image>(),
                      GameResConfig::Entry(battle->res->itemIconShadows, item->icon));
    }
    if (auto* close = notice->GetComponentInChildren<engine::Button>(true)) {
        close->onClick.RemoveAllListeners();
        const Ref<GameObject> target(notice);
        close->onClick.AddListener([target] { Show(target.get(), false); });
    }
}

void UiController::UnlockItemClose() {
    Show(upgradePanel, false);
    SetSkillIconToEquippedGun();
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->loadCanoonUpgrade();
    GameAllManager* battle = Battle();
    BulletsGun* gun = battle ? battle->bullet.get() : nullptr;
    if (!gun) return;
    if (gun->GetGameState())
        gun->ResetData(true);
    else
        gun->Reset(false);
}

void UiController::onUpgradeBtn(int ItemType) {
    Show(upgradePanel, true);
    GameAllManager* battle = Battle();
    FlurryTools::Instance().AdvPageShow(FlurryTools::ITEMUNLOCK,
                                        battle && battle->RewardVideoIsReady(), false);
    if (GameObject* panel = upgradePanel.get())
        if (auto* list = panel->GetComponent<UserItemManageUI>()) list->Init(ItemType);
}

void UiController::OnBottomBtnClick(bool up) {
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->OnBottomBtnClick(up);
}

void UiController::loadCanoonUpgrade() {
    if (AllShowPanel* upgrades = AllShowPanel::Instance()) upgrades->loadCanoonUpgrade();
}

void UiController::ShowShopPanel() { Show(shopPanel, true); }
void UiController::OnStageClick() { Show(stagePanel, true); }
void UiController::onSetBtn() { Show(settingPanel_, true); }
void UiController::openEurop() { Show(europeAgree_, true); }

void UiController::ShowWeaponUnlock(int itemId, std::function<void()> closed) {
    if (UnlockWeapon* notice = unlockWeapon.get())
        notice->Show(itemId, std::move(closed));
    else if (closed)
        closed();  // nothing to show it on: the level still ends
}

void UiController::ExitGame() {
    if (OffLinePanel* panel = offLinePanel.get()) panel->ExitGame();
}

UiController* UiController::Current() {
    GameAllManager* battle = Battle();
    return battle ? battle->uiManager.As<UiController>().get() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Losing, reviving and winning

void UiController::EndGame() {
    Show(chestPopup, false);
    if (ChestMgr* chest = ChestMgr::Instance()) chest->EndGame();
}

void UiController::gameFail(bool isFinish) {
    if (isFinish) {
        onGiveUpBtn();
        return;
    }
    StopTowerTime();
    Show(relivePanel, true);
    // A new time-out gets a fresh countdown of its own.
    if (reliveCd.isRunning()) StopCoroutine(reliveCd);
    reliveCd = StartCoroutine(ReliveCountdown());
    GameAllManager* battle = Battle();
    FlurryTools::Instance().AdvPageShow(FlurryTools::RESURRECTION,
                                        battle && battle->RewardVideoIsReady(), false);
}

engine::Routine UiController::ReliveCountdown() {
    GameAllManager* battle = Battle();
    OnRewardVideoState(battle && battle->RewardVideoIsReady());
    Show(reliveGiveUp_, false);
    Show(reliveVideo_, true);
    if (auto* bar = reliveProgress_.get()) bar->setFillAmount(1);
    float t = 0;
    while (t < kReliveWait) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
        if (auto* bar = reliveProgress_.get()) bar->setFillAmount(1 - t / kReliveWait);
    }
    Show(reliveGiveUp_, true);
    reliveCd = {};
}

void UiController::OnRewardVideoState(bool ready) {
    engine::Image* button = reliveVideo_.get();
    if (!button) return;
    const GameObject* go = button->gameObject();
    if (auto sprite = SpriteOf(go, ready ? "ready_icon" : "unready_icon")) button->sprite = sprite;
    SetText(ChildComponent<engine::Text>(go, "text"),
            LanguageMgr::GetText(ready ? "resurrection_gift10s" : "come_back_later"));
}

void UiController::onAdsReliveBtn() {
    if (Script::Utils::CommonUtils::NetworkError()) {
        engine::MessageBox::Show(LanguageMgr::GetText("tips"), LanguageMgr::GetText("try_again"));
        return;
    }
    GameAllManager* battle = Battle();
    if (battle && battle->RewardVideoIsReady()) {
        FlurryTools::Instance().AdvShowClick(FlurryTools::RESURRECTION, false);
        auto& videos = Script::Utils::ShowRewardedVideoManager2::Instance();
        if (videos.RewardVideoIsReady()) {
            videos.ShowAdVideo(REWARD_TYPE::RELIVE);
            return;
        }
        videos.LoadRewardVideo();
    }
    TipMgr::Instance().ShowTip(LanguageMgr::GetText("come_back_later"));
}

void UiController::resumeBattle() {
    if (GameAllManager* battle = Battle()) battle->ReliveGame();
    Show(relivePanel, false);
}

void UiController::onBuyReliveBtn() {
    auto& player = Player();
    if (player.diamaond < kReviveDiamonds) {
        TipMgr::Instance().ShowTip(kNotEnoughDiamonds);
        return;
    }
    player.diamaond -= kReviveDiamonds;
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::Diamond_cost, FlurryTools::KEY_cost,
                                           kReviveDiamonds);
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::Diamond_resurrection);
    DataManager::Instance().UpdateUser();
    updateDiamond();
    resumeBattle();
}

void UiController::onGiveUpBtn() {
    EndGame();
    Show(relivePanel, false);
    if (GameAllManager* battle = Battle()) battle->ResetGame();
    onRetryBtn();
}

void UiController::onRetryBtn() {
    Show(relivePanel, false);
    Show(FailPanel, false);
    Show(battlePanel, false);
    ShowStartPanel();
    fireStart = false;
    // A run abandoned before its tower stood up must not start firing on the home screen.
    StopCoroutine(kFireWait);
    Script::Utils::ShowInterstitialManager2::Instance().ShowInterstitial(false, Player().chapter,
                                                                         false);
}

void UiController::gameFinish(int _level, int _oldStar, int _curTime, int _oldMinTime) {
    GameAllManager* battle = Battle();
    const bool ready = battle && battle->RewardVideoIsReady();
    OnRewardVideoState(ready);
    fireStart = false;
    FlurryTools::Instance().AdvPageShow(FlurryTools::DOUBLE_REWARD, ready, false);
    if (FinishPanel* panel = finishPanel.get()) {
        panel->gameObject()->SetActive(true);
        panel->SetValue(_level, _oldStar, _curTime, _oldMinTime);
    }
    EventMgr::Dispatch(EventType::RefreshStar);
}

// ---------------------------------------------------------------------------------------------
// Rewards and sounds

void UiController::VedioPlayDone(REWARD_TYPE _rtype) {
    const auto* report = std::find_if(std::begin(kRewardReports), std::end(kRewardReports),
                                      [_rtype](const RewardReport& r) { return r.type == _rtype; });
    if (report == std::end(kRewardReports)) return;
    if (report->reportFirst) Report(*report);
    RouteReward(_rtype);
    if (!report->reportFirst) Report(*report);
}

void UiController::RouteReward(REWARD_TYPE type) {
    switch (type) {
        case REWARD_TYPE::RELIVE:
            engine::Debug::Log("ShowRewardedVideoManager2 RESURRECTION");
            resumeBattle();
            break;
        case REWARD_TYPE::UNLOCK:
            if (GameObject* panel = upgradePanel.get(); Visible(panel))
                if (auto* list = panel->GetComponent<UserItemManageUI>()) list->UnlockVedioReward();
            // The shop's previewed item is paid here too (ShopPanel.OnWatchAdsCallback) once the
            // shop is in the game.
            break;
        case REWARD_TYPE::UPGRADE:
            if (AllShowPanel* upgrades = AllShowPanel::Instance()) {
                upgrades->VedioUpgrade();
                upgrades->loadCanoonUpgrade();
            }
            break;
        case REWARD_TYPE::UPGRADE2:
            if (UpgradePopup* popup = upgradePopup.get()) popup->OnWatchAdsCallback();
            break;
        case REWARD_TYPE::CHEST:
            if (ChestPopup* popup = chestPopup.get()) popup->OnWatchAdsCallback();
            break;
        case REWARD_TYPE::DOUBLE:
            if (FinishPanel* panel = finishPanel.get()) panel->OnWatchAdsCallback();
            break;
        case REWARD_TYPE::OFFLINE:
            if (OffLinePanel* panel = offLinePanel.get()) panel->OnRewardVideoCallback();
            break;
    }
}

void UiController::PlayClickSound(int soundIndex) {
    if (!DataManager::Instance().IsSoundOn()) return;
    engine::AudioSource* source = soundSource_.get();
    GameAllManager* battle = Battle();
    if (!source || !battle || !battle->res) return;
    auto clip = GameResConfig::Entry(battle->res->sounds, soundIndex);
    if (!clip) return;
    source->clip = clip;
    source->loop = false;
    source->Play();
}
