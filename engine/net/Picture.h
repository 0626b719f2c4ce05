#pragma once
// Pictures that arrive as bytes (a download, a file the game keeps): PNG or JPEG decoded into a
// texture the interface can show.
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine::net {

// Largest width or height accepted: a small file that claims a huge picture is refused before
// any pixel memory is taken.
inline constexpr int kMaxPictureSide = 4096;

// The texture, or null with the reason in `error`.
TexturePtr DecodePicture(std::string_view bytes, std::string* error = nullptr);
TexturePtr LoadPictureFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine::net
