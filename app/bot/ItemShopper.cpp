#include "app/bot/ItemShopper.h"

#include <string>

#include "app/bot/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PlayerInput.h"
#include "game/data/DataManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRenderModels.h"
#include "game/shop/ShopRules.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {
namespace {

using Script::Data::DataManager;
constexpr const char* kTabs[3] = {"cannon", "uav1", "uav2"};
constexpr const char* kShop = "Canvas/ShopPanel";
constexpr int kFade = 20;  // frames for a panel's fade or a notice's close
constexpr int kSnap = 40;  // frames for the carousel to settle after a drag
constexpr int kDragSteps = 8;

// The damage an item would do at its type's shared level (the equipped item's).
int DamageAtTypeLevel(const Script::Data::Config::BasicData& item) {
    auto& data = DataManager::Instance();
    const int equipped = ShopRules::Equipped(data.User(), item.itemType);
    const auto* owned = equipped > 0 ? data.GetIUserItem(equipped) : nullptr;
    return item.AttackAt(owned && owned->itemLevel > 0 ? owned->itemLevel : 1);
}

bool Owned(int id) {
    const auto* item = DataManager::Instance().GetItemConfig(id);
    return item && ShopRules::Owned(id, item->itemType);
}

// One finger drag across the models, a spacing to the left: the next item comes to the middle.
void SlideToNext(const std::function<void(int)>& frames) {
    const auto from = engine::input::ScreenPoint("Canvas/ShopPanel/panel/slider");
    if (!from) return;
    const float spacing = static_cast<float>(engine::Screen::width() / 5) * 2.8f;
    const engine::Vec2 to = *from - engine::Vec2(spacing, 0);
    engine::input::DragStart(*from);
    frames(1);
    for (int i = 1; i <= kDragSteps; ++i) {
        engine::input::DragMove(*from + (to - *from) * (static_cast<float>(i) / kDragSteps));
        frames(1);
    }
    engine::input::DragEnd(to);
    frames(kSnap);
}

}  // namespace

int ItemWorthBuying() {
    auto& data = DataManager::Instance();
    const auto& user = data.User();
    int best = 0, bestGain = 0;
    for (int id = 1; id <= data.GetItemConfigLength(); ++id) {
        const auto* item = data.GetItemConfig(id);
        if (!item || ShopRules::StateOf(id) != ShopRules::kReached) continue;
        const int equipped = ShopRules::Equipped(user, item->itemType);
        const auto* current = data.GetItemConfig(equipped);
        // A drone type with nothing in use yet is the battle's to give, not the shop's.
        if (!current) continue;
        const int price = ShopRules::Price(*item, ShopRules::VideoCount(user, item->itemType));
        const int gain = DamageAtTypeLevel(*item) - DamageAtTypeLevel(*current);
        if (price <= user.diamaond && gain > bestGain) {
            best = id;
            bestGain = gain;
        }
    }
    return best;
}

bool BuyInShop(int id, const std::function<void(int)>& frames) {
    const auto* item = DataManager::Instance().GetItemConfig(id);
    if (!item || item->itemType < 1 || item->itemType > 3) return false;
    if (!engine::input::Click(UiPaths::Full(UiPaths::kShopButton))) return false;
    frames(kFade);
    ShopPanel* shop = ShopPanel::Instance();
    if (!shop || !Shows(kShop)) return false;
    const std::string tab =
        std::string(kShop) + "/panel/down/" + kTabs[item->itemType - 1] + "/button";
    if (item->itemType != 1) engine::input::Click(tab);
    frames(1);
    for (int tries = 0; ShopRenderModels::CurrentId() != id && tries < 20; ++tries)
        SlideToNext(frames);
    ShopRenderModels* carousel = shop->shopRenderModels.get();
    ShopItem* card = carousel ? carousel->GetShopItem(id) : nullptr;
    if (card && ShopRenderModels::CurrentId() == id)
        if (engine::Transform* button = card->transform()->Find("diamond_button"))
            // Every card has a button of that name: this card's, through the pointer routing.
            engine::EventSystem::current().Click(button->gameObject());
    frames(2);
    if (Shows(UiPaths::Full(UiPaths::kUnlockWeapon))) {
        engine::input::Click(UiPaths::Full(UiPaths::kUnlockWeaponConfirm));
        frames(kFade);
    }
    engine::input::Click("Canvas/ShopPanel/panel/quit_button");
    frames(kFade);
    return Owned(id);
}

}  // namespace gapshot::bot
