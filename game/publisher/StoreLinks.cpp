/*
 * Decides which links may be opened, and converts between store links and web pages using the
 * build settings.
 */
#include "game/publisher/StoreLinks.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Settings.h"

namespace StoreLinks {

bool IsOpenable(const std::string& link) {
    std::string head = link.substr(0, 9);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0 ||
           head.rfind("market://", 0) == 0;
}

std::string ToWebLink(const std::string& link) {
    const std::string market = kMarketDetails;
    // A link without the store prefix comes back unchanged; otherwise only the part after the
    // prefix is appended to the web address.
    if (link.rfind(market, 0) != 0) return link;
    return engine::Settings::GetString("store.webDetailsUrl",
                                       "https://play.google.com/store/apps/details?id=") +
           link.substr(market.size());
}

std::string OwnStoreLink() {
    return kMarketDetails + engine::Settings::GetString("app.identifier");
}

}  // namespace StoreLinks
