/*
 * Shows the prize of a chest, pauses the battle while it is open and pays out through
 * OnWatchAdsCallback. OnEnable reads battleBuff to choose the picture, so the buff must be set, or
 * cleared for diamonds, before the object is activated. Closing resumes the battle without a
 * prize. A buff is granted in LandBuff, normally when its flying picture arrives, while diamonds
 * are added at once. Both ways out restart the chest timer.
 */
#include "game/ui/ChestPopup.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsSeams.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/ChestMgr.h"
#include "game/data/DataManager.h"
#include "game/data/ProfileRules.h"
#include "game/framework/EventMgr.h"
#include "game/framework/PanelParts.h"
#include "game/ui/VideoButton.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Script::Data::DataManager;
using Script::Utils::AdsSeams;
using Script::Utils::FlurryTools;

namespace {

constexpr float kFlyTime = 1.0f;
constexpr float kFadeTime = 0.2f;

engine::Image* ImageUnder(engine::GameObject* go) {
    engine::Transform* t = go ? go->transform()->Find("Image") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void RestartChestTimer() {
    if (ChestMgr* chest = ChestMgr::Instance()) chest->StartTimer();
}

}  // namespace

void ChestPopup::Awake() {
    doubleDamageBuffGo = PanelParts::Child(this, "doubleDamageBuff");
    throughBuffGo = PanelParts::Child(this, "throughBuff");
    coinBuffGo = PanelParts::Child(this, "coinBuff");
    watchAdsButton = PanelParts::Part<engine::Button>(this, "watchAds_button");
    closeButton = PanelParts::Part<engine::Button>(this, "close_button");
    // battlePanel is a sibling of this popup, so it is reached through the parent. It must be
    // known before the fly image is handled, because the image is moved under it.
    if (engine::Transform* parent = transform()->parent())
        if (engine::Transform* battle = parent->Find("battlePanel"))
            startPanel = battle->gameObject();
    if (engine::GameObject* fly = PanelParts::Child(this, "fly_image")) {
        flyImageTrans = fly->transform();
        // It flies to the HUD, so it must not vanish with the popup.
        if (startPanel) fly->transform()->SetParent(startPanel->transform(), false);
    }
    PanelParts::OnClick(watchAdsButton, this, [this] { OnWatchAdsClick(); });
    PanelParts::OnClick(closeButton, this, [this] { OnCloseClick(); });
    EventMgr::AddListener(EventType::RewardVideoState,
                          EventMgr::Act(this, &ChestPopup::OnRewardVideoState));
}

void ChestPopup::OnDestroy() {
    // The listener is described anew here, so object and method must be the same pair that Awake
    // registered.
    EventMgr::RemoveListener(EventType::RewardVideoState,
                             EventMgr::Act(this, &ChestPopup::OnRewardVideoState));
}

void ChestPopup::OnEnable() {
    BattleReach::PauseBattle();
    if (watchAdsButton) watchAdsButton->gameObject()->SetActive(true);
    // Once Awake has moved the image under the battle panel, hiding the popup no longer hides it,
    // so a picture left from an earlier flight is switched off here.
    if (flyImageTrans) flyImageTrans->gameObject()->SetActive(false);
    if (battleBuff) {
        ShowOnly(battleBuff->buffType == BUFF_TYPE::ThrothroughSheild ? throughBuffGo.get()
                                                                      : doubleDamageBuffGo.get());
        AdsSeams::analytics()->AdvPageShow(FlurryTools::CHESTBOX, BattleReach::VideoReady(), false);
    } else {
        ShowOnly(coinBuffGo);
    }
    // Sets the button by hand, so that it is right from the start without waiting for the next
    // video event.
    OnRewardVideoState(BattleReach::VideoReady());
}

void ChestPopup::ShowOnly(engine::GameObject* prize) {
    for (engine::GameObject* go : {doubleDamageBuffGo.get(), throughBuffGo.get(), coinBuffGo.get()})
        PanelParts::SetShown(go, go == prize);
}

// It closes only when the cannon is not firing and the battle panel is also hidden or missing; one
// of the two alone leaves the popup open.
void ChestPopup::Update() {
    // The run ended under the popup: nothing left to pause or to pay for.
    if (!BattleReach::CannonFiring() && !(startPanel && startPanel->activeSelf())) OnCloseClick();
}

void ChestPopup::OnWatchAdsClick() {
    AdsSeams::analytics()->AdvShowClick(FlurryTools::CHESTBOX, false);
    auto& videos = Script::Utils::ShowRewardedVideoManager2::Instance();
    // The click has been logged whether or not a video is ready. Nothing is paid here; the prize
    // waits for OnWatchAdsCallback.
    if (videos.RewardVideoIsReady()) videos.ShowAdVideo(Script::Utils::REWARD_TYPE::CHEST);
}

void ChestPopup::OnCloseClick() {
    BattleReach::ResumeBattle();
    if (watchAdsButton) watchAdsButton->gameObject()->SetActive(true);
    gameObject()->SetActive(false);
    RestartChestTimer();
}

void ChestPopup::OnWatchAdsCallback() {
    BattleReach::ResumeBattle();
    // The popup can be hidden before the payout because the flight does not depend on it: the
    // image sits under the battle panel when there is one, and LandBuff is static.
    gameObject()->SetActive(false);
    OnConfirmClick();
}

void ChestPopup::OnConfirmClick() {
    if (battleBuff) {
        FlyBuff(battleBuff);
    } else {
        // The total is changed and the record updated before the event goes out, so a listener
        // that reads the record finds the new amount.
        auto& data = DataManager::Instance();
        data.User().diamaond =
            Script::Data::ProfileRules::AddToCount(data.User().diamaond, kDiamondPrize);
        data.UpdateUser();
        EventMgr::Dispatch(EventType::RefreshDiamond);
    }
    RestartChestTimer();
}

void ChestPopup::FlyBuff(const std::shared_ptr<BattleBuff>& buff) {
    auto* fly = flyImageTrans ? flyImageTrans->gameObject() : nullptr;
    auto* flyImage = fly ? fly->GetComponent<engine::Image>() : nullptr;
    auto* flyRect = fly ? fly->transformAs<engine::RectTransform>() : nullptr;
    ChestMgr* chest = ChestMgr::Instance();
    engine::GameObject* targetGo = chest ? chest->throughBuffGo.get() : nullptr;
    auto* target = targetGo ? targetGo->transformAs<engine::RectTransform>() : nullptr;
    // Without a picture or a target there is nothing to animate, but the buff must still be given,
    // so it lands at once. flyImage may be null here, and LandBuff then skips the fade.
    if (!flyImage || !flyRect || !target) {
        LandBuff(buff, flyImage);
        return;
    }
    const bool through = buff->buffType == BUFF_TYPE::ThrothroughSheild;
    if (throughBuffGo) flyRect->setPosition(throughBuffGo->transform()->position());
    if (engine::Image* sizeFrom = ImageUnder(doubleDamageBuffGo))
        if (auto* rt = sizeFrom->rectTransform()) flyRect->setSizeDelta(rt->sizeDelta());
    // The last landing faded the image out, so its full opacity has to be restored before it is
    // used again.
    flyImage->color = engine::Color::White();
    if (engine::Image* look = ImageUnder(through ? throughBuffGo : doubleDamageBuffGo))
        flyImage->sprite = look->sprite;
    fly->SetActive(true);

    // The indicator's place seen from the fly image's parent, so the flight ends on it wherever
    // the chest sits on the HUD.
    engine::Vec3 end = target->position();
    if (engine::Transform* parent = flyRect->parent()) end = parent->InverseTransformPoint(end);
    end.x += target->rect().width * 0.5f;
    engine::TweenSizeDelta(flyRect, target->sizeDelta(), kFlyTime);
    // The callback runs a second later, so it shares ownership of the buff, reaches the image
    // through a Ref and captures nothing of the popup.
    engine::Ref<engine::Image> flyRef(flyImage);
    engine::TweenLocalMove(flyRect, end, kFlyTime).OnComplete([buff, flyRef] {
        LandBuff(buff, flyRef);
    });
}

void ChestPopup::LandBuff(const std::shared_ptr<BattleBuff>& buff, engine::Ref<engine::Image> fly) {
    // A buff that arrives after the run stopped is dropped.
    if (BattleReach::CannonFiring()) {
        DataManager::Instance().AndBattleBuff(buff);
        if (ChestMgr* chest = ChestMgr::Instance()) chest->OnBuffStart(buff);
    }
    // The picture fades even when the buff was dropped, and it is switched off only once the fade
    // is done.
    if (engine::Image* image = fly.get())
        engine::TweenFade(image, 0, kFadeTime).OnComplete([fly] {
            if (engine::Image* i = fly.get()) i->gameObject()->SetActive(false);
        });
}

void ChestPopup::OnRewardVideoState(bool ready) {
    VideoButton::ShowState(watchAdsButton ? watchAdsButton->gameObject() : nullptr, ready,
                           "ads_reward");
}
