#pragma once
// The recommendation library's rules: what the publisher decides remotely about the promotion
// splash and the home-screen trailers. They arrive as JSON from the rules address (the setting
// "recommend.rulesUrl", see tools/publisher-service), are kept in the data folder so the next start
// has them before the network answers, and fall back to the defaults below (promotion off) when
// neither is there. A field of the wrong type keeps its default; the rest of the document counts.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace plugins::publisher {

struct SplashRules {
    bool showEnable = false;
    bool loadEnable = false;
    int stayTime = 3;       // seconds
    int showInterval = 30;  // minutes between two splashes; 0 or less: none
    int maxShowTimes = 2;   // per day; 0 or less: no cap
    std::string image;      // picture descriptor: address "&" MD5; "" for none
    std::string button;     // banner descriptor, likewise
    std::string packageName;
    std::string label;
    int buttonMarginBottom = 0;
    std::string clickLink;
};

// One trailer announcement, as the library hands it to the game.
struct TrailerAnnouncement {
    std::string videoUrl;  // download address "&" the video's MD5
    std::string pkgUrl;    // store link
    std::string title;
    std::string packageName;
};

struct TilecastRules {
    bool enable = false;
    int playerIntervalTimes = 3;  // home screens skipped after each play
    std::string label;
    std::vector<TrailerAnnouncement> videos;
};

struct RecommendRules {
    SplashRules splash;
    TilecastRules tilecast;

    // Reads a rules document; nothing when it is not a JSON object at all.
    static std::optional<RecommendRules> Parse(const std::string& text);
    nlohmann::json ToJson() const;
    // The JSON array "getTilecastInfo" answers ("" when there are no trailers).
    std::string TilecastInfo() const;
};

}  // namespace plugins::publisher
