/*
 * Keeps the ids of shop items that should show a red dot, in two lists shared by the whole game.
 * Add and Remove change a list first and raise ShopReddot afterwards, so a listener that reads the
 * lists sees the new contents; a call that changes nothing raises no event. The new-item list is
 * filled by finished level and guarded by a preference key, while the star list is worked out
 * again from the player record at each refresh.
 */
#include "game/shop/ShopReddots.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/DataManager.h"
#include "game/framework/EventMgr.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRenderModels.h"
#include "game/shop/ShopRules.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Script::Data::DataManager;

namespace {

struct Lists {
    std::vector<int> unlockUav;
    std::vector<int> starEnough;
};
Lists& Shared() { return engine::StateResetWithEngine<Lists>(); }

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void Add(std::vector<int>& list, int id) {
    if (Contains(list, id)) return;
    list.push_back(id);
    EventMgr::Dispatch(EventType::ShopReddot);
}

bool Remove(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    EventMgr::Dispatch(EventType::ShopReddot);
    return true;
}

}  // namespace

std::vector<int>& ShopReddots::UnlockUav() { return Shared().unlockUav; }
std::vector<int>& ShopReddots::StarEnough() { return Shared().starEnough; }
bool ShopReddots::HasUnlockUav(int itemId) { return Contains(UnlockUav(), itemId); }
bool ShopReddots::HasStarEnough(int itemId) { return Contains(StarEnough(), itemId); }

void ShopReddots::AddUnlockUav(int itemId) { Add(UnlockUav(), itemId); }
void ShopReddots::AddStarEnough(int itemId) { Add(StarEnough(), itemId); }
void ShopReddots::RemoveStarEnough(int itemId) { Remove(StarEnough(), itemId); }

void ShopReddots::RemoveUnlockUav(int itemId) {
    // Without a dot to remove, the carousel is left alone and the model keeps the material it has.
    if (!Remove(UnlockUav(), itemId)) return;
    if (ShopPanel* panel = ShopPanel::Instance())
        if (ShopRenderModels* carousel = panel->shopRenderModels.get())
            carousel->ResetItemMaterial(itemId);
}

void ShopReddots::AddUnlockUavItemReddot(int maxLevel) {
    const auto& data = DataManager::Instance();
    for (int id = 1; id <= data.GetItemConfigLength(); ++id) {
        const auto* item = data.GetItemConfig(id);
        // The level has to match exactly: maxLevel 5 raises items with stageUnlock 5 and passes
        // over those with 4, whether or not they were raised before.
        if (!item || item->stageUnlock != maxLevel) continue;
        const std::string key = kPrefsPrefix + std::to_string(id);
        if (engine::PlayerPrefs::HasKey(key)) continue;
        AddUnlockUav(id);
        // The key outlives the dot. Once reddotOpenUavItem_7 is written, item 7 is not raised
        // again after its dot has been removed.
        engine::PlayerPrefs::SetInt(key, 1);
    }
}

void ShopReddots::RefreshStarEnoughReddot() {
    auto& data = DataManager::Instance();
    const auto& user = data.User();
    for (int id = 1; id <= data.GetItemConfigLength(); ++id) {
        const auto* item = data.GetItemConfig(id);
        if (!item) continue;
        const int t = item->itemType;
        const bool known = t >= 1 && t <= 3;
        const int e = ShopRules::Equipped(user, t);
        const int c = ShopRules::VideoCount(user, t);
        // While nothing is equipped in types 1-3, the items of that type keep the dot state they
        // have. Other types read 0 for both e and c and go on to the checks below.
        if (known && e <= 0) continue;
        if (id == e || ShopRules::Owned(id, t)) {
            RemoveStarEnough(id);
        } else if (user.starsNow >= item->starUnlock - c &&
                   ShopRules::Reached(*item, user.chapter)) {
            AddStarEnough(id);
        } else {
            RemoveStarEnough(id);
        }
    }
}
