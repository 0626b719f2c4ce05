/*
 * Forwards each static call to a std::function kept in one shared instance, testing it first
 * because calling an empty one throws; an unset query yields false.
 */
#include "game/ui/ShopHooks.h"

ShopHooks& ShopHooks::Get() {
    static ShopHooks hooks;
    return hooks;
}

void ShopHooks::AddUnlockUavItemReddot(int maxLevel) {
    if (auto& f = Get().addUnlockUavItemReddot) f(maxLevel);
}

void ShopHooks::OnWatchAdsCallback() {
    if (auto& f = Get().onWatchAdsCallback) f();
}

void ShopHooks::RefreshStarEnoughReddot() {
    if (auto& f = Get().refreshStarEnoughReddot) f();
}

bool ShopHooks::GetHasReddot() {
    auto& f = Get().hasReddot;
    return f && f();
}
