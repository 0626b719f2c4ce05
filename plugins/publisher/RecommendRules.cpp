/*
 * Turns a rules document into RecommendRules and back. Parse starts from the struct defaults and
 * lets Read overwrite a field only when the key is present with a fitting type, so a partial
 * document still gives complete rules. ToJson writes the same keys that Parse reads, which lets
 * its output serve as the cache file, and TilecastInfo cuts the trailer array out of it. A key
 * renamed in one direction must be renamed in the other.
 */
#include "plugins/publisher/RecommendRules.h"

#include <optional>

namespace plugins::publisher {

using nlohmann::json;

namespace {

// Picks the type check at compile time from the field's type and leaves the field alone on a
// mismatch. For stayTime, 5 is taken, while "5", 5.0 and 3000000000 keep the default of 3.
template <class T>
void Read(const json& obj, const char* key, T& out) {
    if (!obj.is_object()) return;
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        // Whole numbers in the int range only.
        if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN &&
            it->get<int64_t>() <= INT32_MAX)
            out = static_cast<int>(it->get<int64_t>());
    } else {
        if (it->is_string()) out = it->get<std::string>();
    }
}

}  // namespace

std::optional<RecommendRules> RecommendRules::Parse(const std::string& text) {
    // The false turns exceptions off: malformed text yields a discarded value, which the next line
    // rejects.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    RecommendRules r;
    // Stands in for an absent section. It is a named object because s and t are references that
    // must stay valid, and the contains checks are needed because a const json may not be indexed
    // by a missing key.
    const json none = json::object();
    const json& s = doc.contains("splash") ? doc["splash"] : none;
    Read(s, "showEnable", r.splash.showEnable);
    Read(s, "loadEnable", r.splash.loadEnable);
    Read(s, "stayTime", r.splash.stayTime);
    Read(s, "showInterval", r.splash.showInterval);
    Read(s, "maxShowTimes", r.splash.maxShowTimes);
    Read(s, "image", r.splash.image);
    Read(s, "button", r.splash.button);
    Read(s, "packageName", r.splash.packageName);
    Read(s, "label", r.splash.label);
    Read(s, "buttonMarginBottom", r.splash.buttonMarginBottom);
    Read(s, "clickLink", r.splash.clickLink);
    const json& t = doc.contains("tilecast") ? doc["tilecast"] : none;
    Read(t, "enable", r.tilecast.enable);
    Read(t, "playerIntervalTimes", r.tilecast.playerIntervalTimes);
    Read(t, "label", r.tilecast.label);
    if (t.is_object() && t.contains("videos") && t["videos"].is_array()) {
        for (const json& v : t["videos"]) {
            // An entry that is not an object leaves these fields empty and is therefore dropped by
            // the address check below.
            TrailerAnnouncement a;
            Read(v, "video_url", a.videoUrl);
            Read(v, "pkg_url", a.pkgUrl);
            Read(v, "text_title", a.title);
            Read(v, "package_name", a.packageName);
            // An announcement without a download address is no announcement.
            if (!a.videoUrl.empty()) r.tilecast.videos.push_back(std::move(a));
        }
    }
    return r;
}

json RecommendRules::ToJson() const {
    // Made an array explicitly, so that no trailers are written as [] and not as null.
    json videos = json::array();
    for (const auto& v : tilecast.videos)
        videos.push_back({{"video_url", v.videoUrl},
                          {"pkg_url", v.pkgUrl},
                          {"text_title", v.title},
                          {"package_name", v.packageName}});
    return {{"splash",
             {{"showEnable", splash.showEnable},
              {"loadEnable", splash.loadEnable},
              {"stayTime", splash.stayTime},
              {"showInterval", splash.showInterval},
              {"maxShowTimes", splash.maxShowTimes},
              {"image", splash.image},
              {"button", splash.button},
              {"packageName", splash.packageName},
              {"label", splash.label},
              {"buttonMarginBottom", splash.buttonMarginBottom},
              {"clickLink", splash.clickLink}}},
            {"tilecast",
             {{"enable", tilecast.enable},
              {"playerIntervalTimes", tilecast.playerIntervalTimes},
              {"label", tilecast.label},
              {"videos", videos}}}};
}

// Gives "" rather than "[]" when there are no trailers. Otherwise it is compact JSON in the form
// Parse reads under "videos".
std::string RecommendRules::TilecastInfo() const {
    if (tilecast.videos.empty()) return "";
    return ToJson()["tilecast"]["videos"].dump();
}

}  // namespace plugins::publisher
