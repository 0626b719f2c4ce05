#include "game/battle/BattleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/battle/GameStarter.h"

void RegisterBattleTypes() { engine::TypeRegistry::Register<GameStarter>("GameStarter"); }
