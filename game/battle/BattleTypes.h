#pragma once
// Registers the battle's component types and their settable fields with the TypeRegistry.

void RegisterBattleTypes();

// The battle's asset loaders (the resource lists, kind "gamerescfg"); RegisterBattleTypes runs it.
void InstallBattleAssets();
