#pragma once
// The shop sits above the interface controller and the home panels: it puts these in place
// when it is created and takes them away when it goes, so the controller and the panels reach
// it without knowing it. Each call does nothing while no shop is there.
#include <functional>

class ShopHooks {
  public:
    std::function<void(int maxLevel)> addUnlockUavItemReddot;
    std::function<void()> onWatchAdsCallback;
    std::function<void()> refreshStarEnoughReddot;
    std::function<bool()> hasReddot;

    // Set once when the shop's types are registered; they reach only what outlives the engine's
    // resets (the shop's dot lists and its current panel, both found afresh on each call).
    static ShopHooks& Get();

    static void AddUnlockUavItemReddot(int maxLevel);
    static void OnWatchAdsCallback();
    static void RefreshStarEnoughReddot();
    static bool GetHasReddot();
};
