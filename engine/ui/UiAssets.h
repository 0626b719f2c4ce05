#pragma once
// Asset kinds of the interface, so that component fields of these types name assets by path in
// scene files. The loaders are registered by the asset module.
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

class Font;

template <>
struct AssetKind<Sprite> {
    static constexpr const char* kName = "sprite";
};
template <>
struct AssetKind<Texture2D> {
    static constexpr const char* kName = "texture";
};
template <>
struct AssetKind<Font> {
    static constexpr const char* kName = "font";
};

}  // namespace engine
