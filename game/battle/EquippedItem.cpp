#include "game/battle/EquippedItem.h"

#include <algorithm>

#include "game/data/DataManager.h"

namespace cannon {

using Script::Data::DataManager;

Equipped EquippedItem(int id) {
    const DataManager& dm = DataManager::Instance();
    Equipped e;
    if (id <= 0) return e;
    e.config = dm.GetItemConfig(id);
    if (!e.config) return e;
    const Script::Data::UserItem* held = dm.GetIUserItem(id);
    // An equipped item is always unlocked; a missing row counts as a fresh item.
    const int level = held ? std::max(1, held->itemLevel) : 1;
    e.damage = e.config->AttackAt(level);
    return e;
}

bool SoundOn() { return DataManager::Instance().IsSoundOn(); }

}  // namespace cannon
