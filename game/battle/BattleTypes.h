#pragma once
// Registers the battle's component types and their settable fields with the TypeRegistry.

void RegisterBattleTypes();
