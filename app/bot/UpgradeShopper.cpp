#include "app/bot/UpgradeShopper.h"

#include <array>
#include <cmath>

#include "game/data/DataManager.h"

namespace gapshot::bot {

int UpgradePrice(int itemType, int level) {
    if (level >= 1 && level % 3 == 0) return 0;
    if (level > 200) return static_cast<int>(std::floor(level / 3.0 * 5.0)) + 25;
    const auto* row = Script::Data::DataManager::Instance().GetCostByLevel(level);
    if (!row) return -1;
    switch (itemType) {
        case 1:
            return row->GunUpgradeConsumption;
        case 2:
            return row->UAV1UpgradeConsumption;
        case 3:
            return row->UAV2UpgradeConsumption;
        default:
            return -1;
    }
}

Purchases BuyUpgrades(int maxVideos) {
    auto& data = Script::Data::DataManager::Instance();
    auto& user = data.User();
    Purchases bought;
    for (;;) {
        // The owned weapon whose next level is cheapest.
        const std::array<int, 3> ids{user.gunNowId, user.pet1NowId, user.pet2NowId};
        int bestId = 0, bestPrice = -1;
        for (int type = 1; type <= 3; ++type) {
            const int id = ids[type - 1];
            const auto* item = id > 0 ? data.GetIUserItem(id) : nullptr;
            if (!item || item->itemLevel <= 0) continue;
            const int price = UpgradePrice(type, item->itemLevel);
            if (price < 0 || (price == 0 && bought.videos >= maxVideos)) continue;
            if (bestPrice < 0 || price < bestPrice) {
                bestPrice = price;
                bestId = id;
            }
        }
        if (bestId == 0 || bestPrice > user.diamaond) break;
        user.diamaond -= bestPrice;
        data.updateItemLevel(bestId, 0);
        ++bought.levels;
        bought.diamonds += bestPrice;
        if (bestPrice == 0) ++bought.videos;
    }
    if (bought.levels > 0) data.UpdateUser();
    return bought;
}

}  // namespace gapshot::bot
