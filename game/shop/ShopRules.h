#pragma once
// The rules every shop piece shares: which field of the player record a type equips and counts
// videos in, an item's diamond price, and the state a card shows.
#include "game/data/User.h"
#include "game/data/config/BasicData.h"

namespace ShopRules {

// Card states: reached but not owned, owned, equipped, locked by progress.
enum State : int { kReached = 1, kOwned = 2, kEquipped = 3, kLocked = 4 };

constexpr int kVideoDiscount = 60;

// The equipped-item and video-counter fields of a type; null outside types 1-3.
int* EquippedField(Script::Data::User& user, int itemType);
int* VideoCounterField(Script::Data::User& user, int itemType);
// 0 outside types 1-3.
int Equipped(const Script::Data::User& user, int itemType);
int VideoCount(const Script::Data::User& user, int itemType);

// The diamond price after `videos` watched videos of the item's type, never below 0.
int Price(const Script::Data::Config::BasicData& item, int videos);
// Level n counts as passed once the player's chapter is above it.
bool Reached(const Script::Data::Config::BasicData& item, int chapter);
bool Owned(int id, int itemType);
// The state of an item by the player's progress, equipment and owned items; locked for an id
// without configuration.
int StateOf(int id);
// Not reached by the player's progress and not owned either (the weapon panel sells items ahead
// of the shop); true for an id without configuration.
bool LockedByProgress(int id);

}  // namespace ShopRules
