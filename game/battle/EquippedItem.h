#pragma once
// What the cannon's pieces share: the equipped item with its damage, a template from the
// resource lists, and whether sounds play.
#include "engine/core/GameObject.h"
#include "game/battle/GameResConfig.h"
#include "game/data/config/BasicData.h"

namespace cannon {

// The equipped item's configuration and its damage at the level the player holds.
struct Equipped {
    const Script::Data::Config::BasicData* config = nullptr;
    int damage = 0;
};

// Nothing (no configuration, no damage) for id 0 or an id the configuration does not know.
Equipped EquippedItem(int id);

inline const engine::GameObject* TemplateAt(const GameResConfig::Templates& list, int index) {
    return GameResConfig::Entry(list, index).get();
}

bool SoundOn();

}  // namespace cannon
