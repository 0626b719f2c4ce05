/*
 * Keeps one window's position, size and full-screen flag as a small JSON object on disk. Loading
 * checks each of the four numbers against a range and drops the whole file if one fails, so a
 * caller gets a complete placement or none. Saving writes a side file and renames it over the real
 * one, which is therefore never truncated in place.
 */
#include "app/WindowPlacement.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/core/Log.h"

namespace gapshot {
namespace {

using nlohmann::json;
constexpr const char* kFile = "window.json";
constexpr int kFarthest = 1 << 15;  // a position beyond any desktop

std::filesystem::path FileIn(const std::string& folder) {
    return std::filesystem::path(folder) / kFile;
}

// Sets `out` only for an integer within [least, most]; a missing key, text or 540.0 fails. The
// comparison is done in long long, so 3000000000 is refused before the cast could narrow it.
bool Within(const json& j, const char* key, int least, int most, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < least || v > most) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const std::string& dataFolder) {
    std::ifstream in(FileIn(dataFolder), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // A file we wrote is one flat object; anything deeper or not JSON is not ours.
    const json j = json::parse(ss.str(), nullptr, false);
    WindowPlacement p;
    // With exceptions off, text that is not JSON becomes a discarded value, for which is_object()
    // is false, so it takes this same path.
    if (!j.is_object() || !Within(j, "x", -kFarthest, kFarthest, p.x) ||
        !Within(j, "y", -kFarthest, kFarthest, p.y) ||
        !Within(j, "width", kLeastWindowSide, kMostWindowSide, p.width) ||
        !Within(j, "height", kLeastWindowSide, kMostWindowSide, p.height)) {
        engine::Debug::LogWarning(fmt::format("{}: not a window placement; the default is used",
                                              FileIn(dataFolder).string()));
        return std::nullopt;
    }
    // Optional, unlike the numbers: without a boolean here the flag stays false and the placement
    // still counts.
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean())
        p.fullscreen = it->get<bool>();
    return p;
}

bool SaveWindowPlacement(const std::string& dataFolder, const WindowPlacement& p) {
    const json j = {{"x", p.x},
                    {"y", p.y},
                    {"width", p.width},
                    {"height", p.height},
                    {"fullscreen", p.fullscreen}};
    const auto file = FileIn(dataFolder);
    const auto part = file.string() + ".part";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out) {
            engine::Debug::LogWarning(fmt::format("cannot write {}", part));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) {
        engine::Debug::LogWarning(fmt::format("cannot write {}: {}", file.string(), ec.message()));
        // Comes after the log line because remove overwrites ec.
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace gapshot
