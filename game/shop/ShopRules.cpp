/*
 * Answers questions about a shop item from its configuration and the player record. Equip and
 * Counter pick the record field for an item type and give null for an unknown one, which Equipped
 * and VideoCount turn into 0. StateOf combines the lock, equipment and ownership checks into one
 * card state.
 */
#include "game/shop/ShopRules.h"

#include <algorithm>

#include "game/data/DataManager.h"

using Script::Data::DataManager;
using Script::Data::User;

namespace ShopRules {

namespace {
// The same field of a const or a changeable record.
template <class U>
auto Equip(U& user, int itemType) -> decltype(&user.gunNowId) {
    switch (itemType) {
        case 1:
            return &user.gunNowId;
        case 2:
            return &user.pet1NowId;
        case 3:
            return &user.pet2NowId;
        default:
            return nullptr;
    }
}
template <class U>
auto Counter(U& user, int itemType) -> decltype(&user.vedioCount) {
    switch (itemType) {
        case 1:
            return &user.vedioCount;
        case 2:
            return &user.pet1Count;
        case 3:
            return &user.pet2Count;
        default:
            return nullptr;
    }
}
}  // namespace

int* EquippedField(User& user, int itemType) { return Equip(user, itemType); }
int* VideoCounterField(User& user, int itemType) { return Counter(user, itemType); }

int Equipped(const User& user, int itemType) {
    const int* f = Equip(user, itemType);
    return f ? *f : 0;
}

int VideoCount(const User& user, int itemType) {
    const int* f = Counter(user, itemType);
    return f ? *f : 0;
}

int Price(const Script::Data::Config::BasicData& item, int videos) {
    // With starUnlock 200, two videos give 200 - 120 = 80. Four would give -40, which is raised to
    // 0.
    return std::max(0, item.starUnlock - kVideoDiscount * videos);
}

bool Reached(const Script::Data::Config::BasicData& item, int chapter) {
    // The comparison is strict: stageUnlock 5 is reached at chapter 6, not at chapter 5.
    return item.stageUnlock < chapter;
}

bool Owned(int id, int itemType) {
    // A record with itemLevel 0 does not make the item owned.
    const auto items = DataManager::Instance().GetUserItemsByType(itemType);
    return std::any_of(items.begin(), items.end(),
                       [id](const auto& u) { return u.id == id && u.itemLevel > 0; });
}

int StateOf(int id) {
    auto& data = DataManager::Instance();
    const auto* item = data.GetItemConfig(id);
    const User& user = data.User();
    // Has to come first: it is true for an id without configuration, and the lines below read item
    // without a null check.
    if (LockedByProgress(id)) return kLocked;
    // Tested before ownership, or an item that is both owned and equipped would show as merely
    // owned.
    if (Equipped(user, item->itemType) == id) return kEquipped;
    return Owned(id, item->itemType) ? kOwned : kReached;
}

bool LockedByProgress(int id) {
    auto& data = DataManager::Instance();
    const auto* item = data.GetItemConfig(id);
    // The weapon panel sells items the shop does not offer yet: one the player owns is theirs.
    return !item || (!Reached(*item, data.User().chapter) && !Owned(id, item->itemType));
}

}  // namespace ShopRules
