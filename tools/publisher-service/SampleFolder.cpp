// A sample data folder for the service: three recommended games, the library's rules and the
// pictures they name, drawn as simple gradients with a band of the game's colour.
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/publisher-service/PublisherService.h"

namespace publisher_service {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One 8-bit RGB colour. It has no alpha because the pictures are written with three channels per
// pixel.
struct Rgb {
    uint8_t r, g, b;
};

// Fills a packed RGB buffer row by row and encodes it as a PNG, returning false if the write
// fails. The parent folder must already exist, so WriteSampleFolder creates it first.
bool Picture(const fs::path& path, int w, int h, Rgb top, Rgb bottom) {
    // Widening w to size_t before multiplying keeps the size arithmetic out of int; the index
    // below does the same.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Runs from 0 on the top row to 1 on the bottom row. A picture one row high would divide
        // by zero, so it takes the top colour.
        const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
            // A white bar across the middle. The bounds are exclusive and use integer division: at
            // 128x128 it covers rows 52 to 75 and columns 17 to 111.
            const bool band = y > h * 2 / 5 && y < h * 3 / 5 && x > w / 8 && x < w * 7 / 8;
            // The channel difference is computed as int, so a bottom darker than the top gives a
            // negative step: 240 to 160 at t = 0.5 yields 200.
            p[0] = band ? 255 : static_cast<uint8_t>(top.r + (bottom.r - top.r) * t);
            p[1] = band ? 255 : static_cast<uint8_t>(top.g + (bottom.g - top.g) * t);
            p[2] = band ? 255 : static_cast<uint8_t>(top.b + (bottom.b - top.b) * t);
        }
    }
    // The last argument is the row stride in bytes, w * 3 because rows have no padding.
    return stbi_write_png(path.string().c_str(), w, h, 3, px.data(), w * 3) != 0;
}

// Builds one recommendation. The number n supplies the ids, the order and the picture names, so it
// must match the numbering WriteSampleFolder uses for the icon and hot files. "{base}" is stored
// literally and only replaced when the service answers.
json Entry(int n, const std::string& name, const std::string& package, const std::string& desc) {
    const std::string id = std::to_string(n);
    // nlohmann::json turns a braced list into an object only if every element is a pair starting
    // with a string; any other element would make the whole list an array.
    return {{"_id", "entry" + id},
            {"type", "game"},
            {"game",
             {{"name", name},
              {"package", package},
              {"link", "market://details?id=" + package},
              {"appid", id},
              {"state", 1},
              {"_id", "game" + id},
              {"icon", "{base}/files/icon" + id + ".png"},
              {"desc", desc},
              {"image", "{base}/files/hot" + id + ".png"}}},
            {"module", 1},
            {"order", n},
            {"state", 1},
            {"link", ""},
            {"channel", "sample"}};
}

}  // namespace

// Existing sample files of the same names are overwritten. The error pointer may be null.
bool WriteSampleFolder(const std::string& folder, std::string* error) {
    const fs::path root(folder), files = root / "files";
    std::error_code ec;
    // Creates the root along the way and accepts folders that already exist. The error_code
    // overload reports failure through ec instead of throwing.
    fs::create_directories(files, ec);
    if (ec) {
        if (error) *error = "cannot create " + files.string() + ": " + ec.message();
        return false;
    }
    const struct {
        const char* name;
        const char* package;
        const char* desc;
        Rgb top, bottom;
    } games[] = {
        {"Stack Smash",
         "com.tarnworks.stacksmash",
         "Smash the stack before the clock runs out",
         {240, 120, 60},
         {160, 40, 30}},
        {"Ring Runner",
         "com.tarnworks.ringrunner",
         "Slip through the spinning rings",
         {60, 170, 240},
         {30, 60, 160}},
        {"Block Garden",
         "com.tarnworks.blockgarden",
         "Grow a garden one block at a time",
         {90, 200, 110},
         {30, 110, 60}},
    };
    // "data" starts as an explicit empty array, ready for the push_back calls below.
    json list = {
        {"traceId", "sample"}, {"error_code", 0}, {"error_message", ""}, {"data", json::array()}};
    bool ok = true;
    int n = 0;
    for (const auto& g : games) {
        ++n;
        list["data"].push_back(Entry(n, g.name, g.package, g.desc));
        // &= does not short-circuit, so a failed picture is remembered while the rest are still
        // drawn.
        ok &= Picture(files / ("icon" + std::to_string(n) + ".png"), 128, 128, g.top, g.bottom);
        ok &= Picture(files / ("hot" + std::to_string(n) + ".png"), 640, 320, g.top, g.bottom);
    }
    ok &= Picture(files / "splash.png", 540, 960, {40, 40, 90}, {200, 80, 140});
    ok &= Picture(files / "button.png", 540, 120, {250, 200, 60}, {220, 120, 40});
    // The splash rule promotes the first game of the list, both as its package name and in its
    // link.
    const std::string first = games[0].package;
    const json rules = {
        {"splash",
         {{"showEnable", true},
          {"loadEnable", true},
          {"stayTime", 3},
          {"showInterval", 30},
          {"maxShowTimes", 2},
          {"image", "{base}/files/splash.png&{md5:splash.png}"},
          {"button", "{base}/files/button.png&{md5:button.png}"},
          {"packageName", first},
          {"label", "sample_splash"},
          {"buttonMarginBottom", 60},
          {"clickLink", "market://details?id=" + first}}},
        {"tilecast",
         {{"enable", true},
          {"playerIntervalTimes", 1},
          {"label", "sample_tilecast"},
          {"videos", json::array()}}},
    };
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the existence check below.
    std::ofstream(root / "recommendation.json") << list.dump(2) << '\n';
    std::ofstream(root / "rules.json") << rules.dump(2) << '\n';
    if (!ok && error) *error = "cannot write the sample pictures in " + files.string();
    return ok && fs::exists(root / "rules.json");
}

}  // namespace publisher_service
