#pragma once
// What the bot buys on the home screen before a battle: levels of its gun and drones, cheapest
// first, at the home upgrade panel's prices (a level's price from the upgrade-cost table, above
// level 200 floor(n / 3 * 5) + 25; every third level is paid with a rewarded video). The panel
// itself is not in the game yet, so the purchase goes to the player record the way the panel's
// purchase does: diamonds taken, the weapon's level raised, the record saved.
namespace gapshot::bot {

struct Purchases {
    int levels = 0;    // levels bought in all
    int videos = 0;    // of them, paid with a video
    int diamonds = 0;  // spent
};

// The price of going from level n to n + 1 for an item type (1 gun, 2 and 3 the drones); 0 for a
// video level (n a multiple of 3).
int UpgradePrice(int itemType, int level);

// Buys every level the player can pay for now. `maxVideos` caps the video levels watched.
Purchases BuyUpgrades(int maxVideos);

}  // namespace gapshot::bot
