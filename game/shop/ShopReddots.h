#pragma once
// The shop's two red-dot lists: items a finished level has just made available (each raised
// once per installation, remembered in the preferences) and items whose star price the player's
// stars reach. They live from the start of the game to its end, whether or not the shop panel
// has ever been opened, because a finished level raises them before the first visit.
#include <string>
#include <vector>

class ShopReddots {
  public:
    static constexpr const char* kPrefsPrefix = "reddotOpenUavItem_";

    // In the order added, without repeats; reset with the engine.
    static std::vector<int>& UnlockUav();
    static std::vector<int>& StarEnough();

    // Each add of a new id and each removal of a present one raises ShopReddot.
    static void AddUnlockUav(int itemId);
    static void RemoveUnlockUav(int itemId);
    static void AddStarEnough(int itemId);
    static void RemoveStarEnough(int itemId);

    // The new-item dots of the items that open after level `maxLevel`, once per installation.
    static void AddUnlockUavItemReddot(int maxLevel);
    // Every item's star-enough dot from the stars, the equipment and the owned items.
    static void RefreshStarEnoughReddot();

    static bool Has(int itemId) { return HasUnlockUav(itemId) || HasStarEnough(itemId); }
    static bool HasAny() { return !UnlockUav().empty() || !StarEnough().empty(); }
    static bool HasUnlockUav(int itemId);
    static bool HasStarEnough(int itemId);
};
