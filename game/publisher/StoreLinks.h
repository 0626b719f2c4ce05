#pragma once
// Links the game hands to other apps (store pages, promoted games). Only http, https and market
// links are ever opened: a link from a service's answer can name any scheme, and a file: or
// intent: link must never reach the device.
#include <string>

namespace StoreLinks {

inline constexpr const char* kMarketDetails = "market://details?id=";

// Whether `link` starts with "http://", "https://" or "market://" (letter case ignored).
bool IsOpenable(const std::string& link);
// "market://details?id=X" as the store's web page for the same app (the setting
// "store.webDetailsUrl"); other links unchanged.
std::string ToWebLink(const std::string& link);
// The store page of this game: "market://details?id=" and the application identifier.
std::string OwnStoreLink();

}  // namespace StoreLinks
