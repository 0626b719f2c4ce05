/*
 * Parses the service's reply and checks its outline strictly, then copies the entries leniently:
 * Str and Int return an empty string or 0 for a field that is missing or of another type. The
 * caller's object changes only when the whole reply was accepted.
 */
#include "game/promo/JsonGameData.h"

#include <nlohmann/json.hpp>

namespace GameCenter {

namespace {

using nlohmann::json;

std::string Str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : "";
}

int Int(const json& o, const char* key) {
    auto it = o.find(key);
    // A number written with a fraction, such as 2.0, is not an integer to the parser and reads as
    // 0.
    return it != o.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

bool JsonGameData::FromJson(const std::string& body, JsonGameData& out) {
    // With the last argument false, malformed text comes back as a discarded value instead of an
    // exception.
    const json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto code = doc.find("error_code");
    if (code == doc.end() || !code->is_number_integer()) return false;
    auto list = doc.find("data");
    // Missing or null data is accepted and leaves the list empty.
    if (list != doc.end() && !list->is_array() && !list->is_null()) return false;
    JsonGameData r;
    r.traceId = Str(doc, "traceId");
    r.error_code = code->get<int>();
    r.error_message = Str(doc, "error_message");
    if (list != doc.end() && list->is_array()) {
        for (const json& e : *list) {
            if (!e.is_object()) continue;
            _data d;
            d._id = Str(e, "_id");
            d.type = Str(e, "type");
            d.link = Str(e, "link");
            d.channel = Str(e, "channel");
            d.module = Int(e, "module");
            d.order = Int(e, "order");
            d.state = Int(e, "state");
            // An entry without a game object is still kept, with the game's fields empty.
            if (auto g = e.find("game"); g != e.end() && g->is_object()) {
                d.game.name = Str(*g, "name");
                d.game.package = Str(*g, "package");
                d.game.link = Str(*g, "link");
                d.game.appid = Str(*g, "appid");
                d.game._id = Str(*g, "_id");
                d.game.icon = Str(*g, "icon");
                d.game.desc = Str(*g, "desc");
                d.game.image = Str(*g, "image");
                d.game.state = Int(*g, "state");
            }
            r.data.push_back(std::move(d));
        }
    }
    out = std::move(r);
    return true;
}

}  // namespace GameCenter
