#pragma once
// What the bot takes from the shop on the home screen before a battle: a reached gun or drone it
// does not own yet, when it can pay the diamond price and the item hits harder than the one of
// its type in use (all items of a type share one level, so the comparison is at that level).
// It buys as a player does: presses the home panel's shop button, picks the tab, slides the
// carousel to the item, presses its diamond button, confirms the unlock notice and quits.
#include <functional>

namespace gapshot::bot {

// The item the bot would buy now; 0 when none is worth it or affordable.
int ItemWorthBuying();

// Buys `id` through the shop's interface; `frames` runs that many game frames (without the bot's
// own play). True when the item is owned afterwards.
bool BuyInShop(int id, const std::function<void(int)>& frames);

}  // namespace gapshot::bot
