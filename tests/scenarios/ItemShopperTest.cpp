// The bot's shopping in the real shop: it picks an item that hits harder than the one in use and
// buys it through the panel as a player would.
#include "app/bot/ItemShopper.h"
#include "engine/core/Engine.h"
#include "game/shop/ShopRules.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

TEST_F(GameRun, TheBotBuysABetterGunThroughTheShopWhenItCanPayForIt) {
    EnterGame();
    user().chapter = 13;  // guns 2 and 3 reached
    user().diamaond = 100;
    data().UpdateUser();
    EXPECT_EQ(gapshot::bot::ItemWorthBuying(), 0) << "neither gun is affordable";

    user().diamaond = 10000;
    const int id = gapshot::bot::ItemWorthBuying();
    ASSERT_EQ(id, 3) << "the gun that gains the most damage";
    const int price = ShopRules::Price(*data().GetItemConfig(id), ShopRules::VideoCount(user(), 1));
    ASSERT_TRUE(gapshot::bot::BuyInShop(id, [this](int n) { h.Step(n); }));
    EXPECT_EQ(user().gunNowId, 3);
    EXPECT_EQ(user().diamaond, 10000 - price);
    EXPECT_FALSE(Shows("Canvas/ShopPanel")) << "the bot leaves the shop";
    EXPECT_FALSE(Shows("Canvas/UnlockWeapon"));
    EXPECT_TRUE(AtHome());
    EXPECT_EQ(gapshot::bot::ItemWorthBuying(), 0) << "gun 2 is weaker than gun 3";
}

}  // namespace
}  // namespace scenario
