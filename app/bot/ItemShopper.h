#pragma once
// What the bot takes from the shop on the home screen before a battle: a reached gun or drone it
// does not own yet, when it can pay the diamond price and the item hits harder than the one of
// its type in use (all items of a type share one level, so the comparison is at that level).
// It buys as a player does: opens the shop, picks the tab, slides the carousel to the item,
// presses its diamond button, confirms the unlock notice and quits.
#include <functional>

namespace gapshot::bot {

// The item the bot would buy now; 0 when none is worth it or affordable.
int ItemWorthBuying();

// The item worth saving diamonds for: the most damage gained per diamond, when that beats the
// next level of the weapon it would replace; 0 when upgrading pays better. The bot keeps that
// item's price out of its upgrade shopping until it can buy it.
int ItemToSaveFor();
// Its diamond price now (the type's videos taken off); 0 for an id without configuration.
int ShopPrice(int id);

// Buys `id` through the shop's interface; `frames` runs that many game frames (without the bot's
// own play). True when the item is owned afterwards.
bool BuyInShop(int id, const std::function<void(int)>& frames);

}  // namespace gapshot::bot
