/*
 * Fills one shop card and carries its clicks to the rest of the game. SetPropertyUI gives the card
 * an item and a state, and SetState shows the parts of that state. Buying goes through ShopPanel,
 * which changes the user data and refreshes the carousel; a watched video comes back through
 * OnWatchAdsCallback, which raises the counter and then either arms the price drop or unlocks the
 * item. The card stores neither count nor price: both are worked out from the user data when
 * needed.
 */
#include "game/shop/ShopItem.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Utf8.h"
#include "game/ads/FlurryTools.h"
#include "game/ads/ShowRewardedVideoManager2.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GuideManager.h"
#include "game/data/DataManager.h"
#include "game/framework/EventMgr.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRules.h"
#include "game/ui/VideoButton.h"

using engine::GameObject;
using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::LanguageMgr;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;

namespace {
constexpr int kDropSteps = 60;
constexpr float kDropSeconds = 2.0f;
constexpr float kDropFromY = -250;
constexpr float kDropToY = -170;
constexpr float kPopScale = 1.2f;
constexpr float kPopSeconds = 0.5f;
constexpr float kNewMarkGap = 15;

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}

// The width of a line as the sum of its glyphs' whole-pixel advances.
int AdvanceWidth(const engine::Text& text) {
    const auto font = text.activeFont();
    int w = 0;
    // Decoding to code points first means a character of several UTF-8 bytes is measured once, not
    // once per byte.
    for (char32_t c : engine::utf8::Decode(text.text))
        w += font->GetCharacterAdvance(c, text.fontSize, text.fontStyle);
    return w;
}

// Puts the item in the slot of its type, replacing what was there. A type without a slot changes
// nothing. The caller follows up with UpdateUser.
void Equip(int id, int itemType) {
    auto& data = DataManager::Instance();
    if (int* field = ShopRules::EquippedField(data.User(), itemType)) *field = id;
}

}  // namespace

GameObject* ShopItem::Part(const char* path) const { return PanelParts::Child(this, path); }

engine::Text* ShopItem::TextOf(const char* path) const {
    return PanelParts::Part<engine::Text>(this, path);
}

void ShopItem::Awake() {
    PanelParts::OnClick(PanelParts::Part<engine::Button>(this, "ads_button"), this,
                        [this] { OnAdsClick(); });
    PanelParts::OnClick(PanelParts::Part<engine::Button>(this, "diamond_button"), this,
                        [this] { OnStarClick(); });
    PanelParts::OnClick(PanelParts::Part<engine::Button>(this, "equitment_button"), this,
                        [this] { OnEquitmentClick(); });
    EventMgr::AddListener(EventType::ShopReddot, EventMgr::Act(this, &ShopItem::OnShopReddot));
    listening_ = true;
}

// ShopPanel passes changes of video readiness to the cards that exist at that moment, so a new
// card has to ask for the present value itself.
void ShopItem::Start() { OnRewardVideoState(BattleReach::VideoReady()); }

void ShopItem::OnDestroy() {
    // The flag limits the removal to a card whose Awake added the listener, and to one time.
    if (!listening_) return;
    EventMgr::RemoveListener(EventType::ShopReddot, EventMgr::Act(this, &ShopItem::OnShopReddot));
    listening_ = false;
}

void ShopItem::SetPropertyUI(int itemId, int state) {
    id = itemId;
    if (const auto* item = DataManager::Instance().GetItemConfig(id)) {
        SetText(TextOf("name"), LanguageMgr::GetText(item->name));
        SetText(TextOf("base_damage/text"),
                LanguageMgr::GetText(item->baseTxt) + " " + std::to_string(item->baseAttack));
        SetText(TextOf("skill_des/text"), LanguageMgr::GetText(item->skillTxt1));
    }
    SetState(state);
    // This comes after the name is set, because the new mark is placed by the width of that text.
    SetReddot();
}

void ShopItem::SetState(int state) {
    if (state != -1) itemState = state;
    // Every part that belongs to a state is hidden first, so a change of state leaves nothing of
    // the old one on the card.
    for (const char* part :
         {"ads_button", "diamond_button", "equitment_button", "selected", "locked_text", "locked"})
        PanelParts::SetShown(Part(part), false);
    const auto* item = DataManager::Instance().GetItemConfig(id);
    switch (itemState) {
        case ShopRules::kOwned:
            PanelParts::SetShown(Part("equitment_button"), true);
            break;
        case ShopRules::kEquipped:
            PanelParts::SetShown(Part("selected"), true);
            break;
        case ShopRules::kLocked:
            SetText(TextOf("locked_text"),
                    PanelParts::WithArgument(LanguageMgr::GetText("stage_unlock"),
                                             std::to_string(item ? item->stageUnlock : 0)));
            PanelParts::SetShown(Part("locked_text"), true);
            PanelParts::SetShown(Part("locked"), true);
            break;
        case ShopRules::kReached:
            ShowReached();
            break;
        default:
            break;
    }
}

void ShopItem::ShowReached() {
    const auto* item = DataManager::Instance().GetItemConfig(id);
    if (!item) return;
    FlurryTools::Instance().AdvPageShow(
        FlurryTools::ITEMUNLOCK,
        Script::Utils::ShowRewardedVideoManager2::Instance().RewardVideoIsReady(), false);
    PanelParts::SetShown(Part("ads_button"), true);
    PanelParts::SetShown(Part("diamond_button"), true);
    const int c = ShopRules::VideoCount(DataManager::Instance().User(), item->itemType);
    const std::string suffix = "/" + std::to_string(item->videoUnlock);
    const int price = ShopRules::Price(*item, c);
    // A refresh while the numbers count (another card unlocking in the same refresh) must
    // not cut the count short: the routines end on these same numbers.
    if (!counting_) {
        SetText(TextOf("ads_button/num"), std::to_string(c) + suffix);
        SetText(TextOf("diamond_button/num"), std::to_string(price));
    }
    // Enough videos have been watched, so the item is unlocked at a price of 0 without a further
    // tap.
    if (c >= item->videoUnlock) {
        if (ShopPanel* panel = ShopPanel::Instance()) panel->UnLockItem(id, 0);
        return;
    }
    // The rest runs just for the first showing after a newly counted video. The labels step back
    // to the values before that video, and the two routines bring them forward again. With 2 of 5
    // videos watched the label returns to 1/5 before it counts up to 2/5.
    if (!canPlayDiamondAni) return;
    // Cleared before the routines start, so a later refresh does not play the drop again.
    canPlayDiamondAni = false;
    SetText(TextOf("ads_button/num"), std::to_string(c - 1) + suffix);
    SetText(TextOf("diamond_button/num"), std::to_string(price + ShopRules::kVideoDiscount));
    counting_ = true;
    StartCoroutine(DiamondCountDown(price + ShopRules::kVideoDiscount, kDropSteps));
    StartCoroutine(VideoCountUp(c - 1, suffix));
    if (ShopPanel* panel = ShopPanel::Instance()) panel->PlayEffectAnimation();
}

// Lowers the shown price by 1 each frame, so its length depends on the frame rate: 60 steps take
// about a second at 60 frames a second. A start of 360 shows 359 first and 300 last. The fade and
// the move of diamond_ani are tweens that run beside the count for their own two seconds.
engine::Routine ShopItem::DiamondCountDown(int start, int steps) {
    if (GameObject* ani = Part("diamond_ani")) {
        if (auto* group = ani->GetComponent<engine::CanvasGroup>()) {
            group->alpha = 1;
            engine::TweenFade(group, 0, kDropSeconds);
        }
        engine::Vec3 p = ani->transform()->localPosition();
        p.y = kDropFromY;
        ani->transform()->setLocalPosition(p);
        engine::TweenLocalMoveY(ani->transform(), kDropToY, kDropSeconds);
    }
    for (int i = 1; i <= steps; ++i) {
        SetText(TextOf("diamond_button/num"), std::to_string(start - i));
        co_await engine::NextFrame{};
    }
}

// Swells the number to 1.2 times its size over half a second, writes the new count at the peak,
// then shrinks it back. `shown` is the old count, hence the + 1.
engine::Routine ShopItem::VideoCountUp(int shown, std::string suffix) {
    engine::Text* num = TextOf("ads_button/num");
    if (!num) co_return;
    engine::TweenScale(num->transform(), kPopScale, kPopSeconds);
    co_await engine::WaitForSeconds{kPopSeconds};
    SetText(TextOf("ads_button/num"), std::to_string(shown + 1) + suffix);
    counting_ = false;
    // The text is looked up afresh after the wait instead of trusting a pointer taken before it.
    if (engine::Text* again = TextOf("ads_button/num"))
        engine::TweenScale(again->transform(), 1.0f, kPopSeconds);
}

void ShopItem::OnWatchAdsCallback() {
    if (itemState != ShopRules::kReached) return;
    const auto* item = DataManager::Instance().GetItemConfig(id);
    if (!item) return;
    auto& data = DataManager::Instance();
    // The counter belongs to the item type, not to this one item. With 3 videos needed and 1
    // counted, this video makes it 2 and arms the price drop; the next makes it 3 and unlocks the
    // item.
    int* counter = ShopRules::VideoCounterField(data.User(), item->itemType);
    const int c = counter ? ++*counter : 0;
    data.UpdateUser();
    ShopPanel* panel = ShopPanel::Instance();
    if (c < item->videoUnlock) {
        // The flag has to be set before the refresh, since the next showing is what reads and
        // clears it.
        canPlayDiamondAni = true;
        if (panel) panel->RefreshPropertyState();
    } else if (panel) {
        panel->UnLockItem(id, 0);
    }
    if (panel) panel->RefreshStarEnoughReddot();
}

void ShopItem::OnRewardVideoState(bool isReady) {
    VideoButton::ShowState(Part("ads_button"), isReady, "");
}

void ShopItem::OnAdsClick() {
    GuideManager& guide = GuideManager::Instance();
    // The tutorial moves on at the tap itself, before it is known whether a video can be shown.
    if (guide.getGuideId() == 3) guide.GuideNext();
    if (!VideoButton::Request(FlurryTools::ITEMUNLOCK)) return;
    Script::Utils::ShowRewardedVideoManager2::Instance().ShowAdVideo(
        Script::Utils::REWARD_TYPE::UNLOCK);
}

void ShopItem::OnStarClick() {
    const auto* item = DataManager::Instance().GetItemConfig(id);
    if (!item) return;
    // The price is worked out again at the tap and not read from the label, which may still be
    // counting down.
    const int c = ShopRules::VideoCount(DataManager::Instance().User(), item->itemType);
    if (ShopPanel* panel = ShopPanel::Instance()) panel->UnLockItem(id, ShopRules::Price(*item, c));
    GuideManager& guide = GuideManager::Instance();
    if (guide.getGuideId() == 3) guide.GuideNext();
}

void ShopItem::OnEquitmentClick() {
    const auto* item = DataManager::Instance().GetItemConfig(id);
    if (!item) return;
    Equip(id, item->itemType);
    DataManager::Instance().UpdateUser();
    // The card that was equipped until now must change as well, so the whole carousel is refreshed
    // and not this card alone.
    if (ShopPanel* panel = ShopPanel::Instance()) panel->RefreshPropertyState();
}

void ShopItem::OnShopReddot() { SetReddot(); }

void ShopItem::SetReddot() {
    ShopPanel* panel = ShopPanel::Instance();
    PanelParts::SetShown(Part("diamond_button/reddot"), panel && panel->GetStarEnoughHasReddot(id));
    GameObject* mark = Part("new_reddot");
    const bool isNew = panel && panel->GetUnlockUavHasReddot(id);
    PanelParts::SetShown(mark, isNew);
    if (!mark || !isNew) return;
    const engine::Text* name = TextOf("name");
    const int w = name ? AdvanceWidth(*name) : 0;
    engine::Vec3 p = mark->transform()->localPosition();
    // Half the name's width to the left, then the gap: a width of 120 gives -60 - 15 = -75. The
    // halving is in whole pixels, so 121 gives -75 too.
    p.x = static_cast<float>(-(w / 2)) - kNewMarkGap;
    p.z = 0;
    mark->transform()->setLocalPosition(p);
}
