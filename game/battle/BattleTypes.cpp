#include "game/battle/BattleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/GameStarter.h"

void InstallBattleAssets() { InstallGameResConfigLoader(); }

void RegisterBattleTypes() {
    engine::TypeRegistry::Register<GameStarter>("GameStarter");
    InstallBattleAssets();
}
