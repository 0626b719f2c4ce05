/*
 * Registers one loader per asset kind with Resources and turns JSON files into the shared objects
 * those loaders return. Most kinds pass through LoadJsonAsset, which finds the file, runs the
 * kind's parser and turns failures into a log line and null. Primitive meshes and render textures
 * with a size in their name are built from the path alone. Textures have no parser of their own:
 * they are fetched through the sprite or render texture kind.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/AssetJson.h"

namespace engine {
namespace {

// Holds the kind and path pairs already logged as missing. The first call also registers a reset
// hook that empties the set, and the static flag keeps that hook from being registered again.
std::set<std::string>& Reported() {
    static std::set<std::string> s;
    static bool once = [] {
        OnReset([] { s.clear(); });
        return true;
    }();
    (void)once;
    return s;
}

void ReportMissing(const std::string& kind, const std::string& path, const std::string& folder) {
    // `second` is false when the pair was already there, so repeated requests for one missing
    // asset log once.
    if (!Reported().insert(kind + ":" + path).second) return;
    Debug::LogError(fmt::format("Resources: no {} asset \"{}\" (looked for {}.json and {}/{}.json)",
                                kind, path, path, folder, path));
}

// "meshes/gun" gives "gun".
std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Reads an asset file and hands it to `parse`; a fault in it is logged with file and field.
template <class T, class Parse>
std::shared_ptr<void> LoadJsonAsset(const std::string& kind, const std::string& folder,
                                    const std::string& path, Parse parse) {
    const std::string file = Resources::Locate(path, {".json"});
    if (file.empty()) {
        // Found under the kind's folder: load it under that path, so both names share one
        // asset.
        const std::string full = folder + "/" + path;
        // rfind from position 0 tests for a prefix. It keeps "meshes/gun" from being tried as
        // "meshes/meshes/gun", and so also ends the recursion that LoadKind starts here with the
        // longer path.
        if (path.rfind(folder + "/", 0) != 0 && !Resources::Locate(full, {".json"}).empty())
            return Resources::LoadKind(kind, full);
        ReportMissing(kind, path, folder);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The file is set before parsing so that an error raised through ctx can name it.
    FieldContext ctx;
    ctx.file = file;
    try {
        const Json j = assetjson::ParseFile(text.str(), ctx);
        std::shared_ptr<T> asset = parse(j, ctx);
        // A name given in the file wins over the one taken from the path.
        if (asset && asset->name.empty()) asset->name = Stem(path);
        return asset;
    } catch (const LoadError& e) {
        Debug::LogError(e.what());
    } catch (const Json::exception& e) {
        // The JSON library's own exceptions know nothing of the file, so its path is put in front.
        Debug::LogError(fmt::format("{}: {}", file, e.what()));
    }
    return nullptr;
}

// Both the singular and the plural folder name count.
bool IsRenderTexturePath(const std::string& path) {
    return path.rfind("rendertexture/", 0) == 0 || path.rfind("rendertextures/", 0) == 0;
}

// "…/512x256" gives 512 by 256.
bool SizeFromName(const std::string& path, int& w, int& h) {
    const std::string last = std::filesystem::path(path).filename().string();
    const size_t x = last.find('x');
    // Both sides of the "x" must be non-empty, which stoi below relies on. Only the first "x"
    // splits, so "1x2x3" leaves "2x3" and fails the digit test.
    if (x == std::string::npos || x == 0 || x + 1 >= last.size()) return false;
    const std::string a = last.substr(0, x), b = last.substr(x + 1);
    auto digits = [](const std::string& s) {
        // Five digits at most keeps stoi within the range of int.
        return s.size() <= 5 &&
               std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(c); });
    };
    if (!digits(a) || !digits(b)) return false;
    w = std::stoi(a);
    h = std::stoi(b);
    // Zero and oversized numbers pass the digit test and are refused here. By then w and h are
    // already written, so use them only when the answer is true.
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

std::shared_ptr<void> LoadRenderTexture(const std::string& path) {
    int w = 0, h = 0;
    // An existing file wins over a size in the name.
    if (assetjson::Locate(path, "").empty() && SizeFromName(path, w, h)) {
        // "rendertexture/preview/512x256" needs no file and gives 512 by 256 pixels. Its name is
        // the whole path, not just the last part.
        auto rt = std::make_shared<RenderTexture>(w, h);
        rt->name = path;
        return rt;
    }
    return LoadJsonAsset<RenderTexture>(
        "rendertexture", "rendertexture", path, [](const Json& j, FieldContext& ctx) {
            assetjson::AllowOnly(j, {"name", "width", "height", "depth", "antiAliasing"}, ctx);
            auto rt = std::make_shared<RenderTexture>();
            assetjson::Optional(j, "name", rt->name, ctx);
            assetjson::Required(j, "width", rt->width, ctx);
            assetjson::Required(j, "height", rt->height, ctx);
            assetjson::Optional(j, "depth", rt->depth, ctx);
            assetjson::Optional(j, "antiAliasing", rt->antiAliasing, ctx);
            // The same limits as for sizes taken from a name; Sub makes the message point at the
            // field.
            if (rt->width < 1 || rt->width > 8192)
                assetjson::Sub(ctx, "width").Fail("expected 1 to 8192 pixels");
            if (rt->height < 1 || rt->height > 8192)
                assetjson::Sub(ctx, "height").Fail("expected 1 to 8192 pixels");
            return rt;
        });
}

std::shared_ptr<void> LoadMesh(const std::string& path) {
    constexpr const char* kPrefix = "primitive/";
    // "primitive/cylinder8" passes "cylinder8" on and never looks for a file.
    if (path.rfind(kPrefix, 0) == 0) {
        std::string error;
        MeshPtr m = PrimitiveByName(path.substr(std::string(kPrefix).size()), error);
        if (!m) Debug::LogError(fmt::format("Resources: mesh \"{}\": {}", path, error));
        return m;
    }
    return LoadJsonAsset<Mesh>("mesh", "meshes", path, MeshFromJson);
}

}  // namespace

// The kind strings must match those passed to LoadKind. The texture loader needs the sprite and
// rendertexture loaders only when it runs, so the order of registration here does not matter to
// it.
void InstallRenderAssetLoaders() {
    Resources::RegisterLoader("mesh", LoadMesh);
    Resources::RegisterLoader("material", [](const std::string& path) {
        return LoadJsonAsset<Material>("material", "materials", path, MaterialFromJson);
    });
    Resources::RegisterLoader("sprite", [](const std::string& path) -> std::shared_ptr<void> {
        auto sprite = std::static_pointer_cast<Sprite>(
            LoadJsonAsset<Sprite>("sprite", "sprites", path, SpriteFromJson));
        // The picture takes the sprite's name only when it has none of its own.
        if (sprite && sprite->texture && sprite->texture->name.empty())
            sprite->texture->name = sprite->name;
        return sprite;
    });
    Resources::RegisterLoader("texture", [](const std::string& path) -> std::shared_ptr<void> {
        if (IsRenderTexturePath(path)) {
            auto rt =
                std::static_pointer_cast<RenderTexture>(Resources::LoadKind("rendertexture", path));
            // Converted to Texture2D before the type is erased, because whoever asks for a texture
            // will cast the void pointer back to Texture2D, not to RenderTexture.
            return rt ? std::shared_ptr<Texture2D>(rt) : nullptr;
        }
        // The picture of the sprite of the same path, so both share one texture.
        auto sprite = std::static_pointer_cast<Sprite>(Resources::LoadKind("sprite", path));
        return sprite ? sprite->texture : nullptr;
    });
    Resources::RegisterLoader("rendertexture", LoadRenderTexture);
    Resources::RegisterLoader("animation", [](const std::string& path) {
        return LoadJsonAsset<AnimationClip>("animation", "animations", path,
                                            AnimationClip::FromJson);
    });
    // Controllers share the "animations" folder with clips; the kind asked for decides which
    // parser reads the file.
    Resources::RegisterLoader("animator", [](const std::string& path) {
        return LoadJsonAsset<AnimatorController>("animator", "animations", path,
                                                 AnimatorController::FromJson);
    });
}

}  // namespace engine
