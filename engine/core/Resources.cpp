/*
 * Loads assets by kind and path and shares each loaded one through a cache. A request looks in the
 * cache, then runs the loader registered for its kind, with plain text as a built-in fallback.
 * Text goes through Locate, which turns an asset path into an existing file under the assets
 * folder.
 */
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct ResState {
    std::map<std::string, Resources::Loader> loaders;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> cache;
};
ResState& S() {
    static ResState s;
    // Registers the cache-clearing reset callback on first use, and only once however often the
    // state is asked for.
    static bool once = [] {
        OnReset([] { Resources::UnloadAll(); });
        return true;
    }();
    (void)once;
    return s;
}
bool SafeAssetPath(const std::string& path) {
    // Asset paths come from our own data, but never let one climb out of the assets folder.
    if (path.empty() || path[0] == '/') return false;
    // Compared part by part: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::RegisterLoader(const std::string& kind, Loader loader) {
    S().loaders[kind] = std::move(loader);
}

bool Resources::HasLoader(const std::string& kind) { return S().loaders.count(kind) != 0; }

std::shared_ptr<void> Resources::LoadKind(const std::string& kind, const std::string& path) {
    auto& s = S();
    const auto key = std::make_pair(kind, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto l = s.loaders.find(kind);
    if (l == s.loaders.end()) {
        // Reached only when no loader is registered under "text", so a registered one takes
        // precedence.
        if (kind == "text") {
            auto text = LoadText(path);
            if (!text) return nullptr;
            auto asset = std::make_shared<TextAsset>(TextAsset{*text});
            s.cache[key] = asset;
            return asset;
        }
        Debug::LogError(fmt::format("Resources: no loader for assets of kind \"{}\"", kind));
        return nullptr;
    }
    auto asset = l->second(path);
    // A null result is not cached, so a later request runs the loader again.
    if (asset) s.cache[key] = asset;
    return asset;
}

std::string Resources::Locate(const std::string& path, std::initializer_list<const char*> exts) {
    if (!SafeAssetPath(path)) return "";
    namespace fs = std::filesystem;
    const fs::path base = fs::path(Application::assetsPath()) / path;
    std::error_code ec;
    for (const char* e : exts) {
        fs::path p = base;
        // Appends rather than replaces: "data/v1.2" with ".json" becomes "data/v1.2.json".
        // Extensions are tried in the given order, before the exact name.
        p += e;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    if (fs::is_regular_file(base, ec)) return base.string();
    return "";
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    const std::string file = Locate(path, {".json", ".txt", ".bytes"});
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Resources::UnloadAll() { S().cache.clear(); }

}  // namespace engine
