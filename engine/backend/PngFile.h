#pragma once
// Writes RGBA8 pixels (rows from the top) as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::backend {

// False with the reason in `error` when the pixels do not match the size or the file fails.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace engine::backend
