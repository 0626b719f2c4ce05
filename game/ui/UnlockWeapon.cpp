// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/UnlockWeapon.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
UnlockWeapon* UnlockWeapon::Instance() { return {}; }
void UnlockWeapon::Awake() {}
void UnlockWeapon::OnEnable() {}
void UnlockWeapon::OnDisable() {}
void UnlockWeapon::OnDestroy() {}
void UnlockWeapon::Show(int id, std::function<void()> callback) {}
void UnlockWeapon::OnConfirmClick() {}
