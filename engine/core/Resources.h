#pragma once
// Resources by path from the assets folder. Each kind of asset (text, prefab, sprite, material,
// mesh, audio clip...) has a loader registered by the module that owns the type; loaded assets
// are cached by kind and path. A component field of type std::shared_ptr<T> names an asset by
// path in scene files when AssetKind<T> is specialised.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Specialise with `static constexpr const char* kName = "sprite";` next to the asset type.
template <class T>
struct AssetKind;

class Resources {
  public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& path)>;

    // The loader answers null when there is no such asset (the caller reports it).
    static void RegisterLoader(const std::string& kind, Loader loader);
    static bool HasLoader(const std::string& kind);

    // Cached; null when missing (logged once per path by the loader or here).
    static std::shared_ptr<void> LoadKind(const std::string& kind, const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadKind(AssetKind<T>::kName, path));
    }

    // A text file under the assets folder ("JsonData/offline" finds "JsonData/offline.json" or
    // "JsonData/offline.txt" or the exact name); nullopt when missing.
    static std::optional<std::string> LoadText(const std::string& path);
    // The full file path of an asset path, trying the given extensions; "" when missing.
    static std::string Locate(const std::string& path, std::initializer_list<const char*> exts);

    // Forgets cached assets (loaders stay registered).
    static void UnloadAll();
};

struct TextAsset {
    std::string text;
};
template <>
struct AssetKind<TextAsset> {
    static constexpr const char* kName = "text";
};

}  // namespace engine
