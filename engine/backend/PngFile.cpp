/*
 * Checks that the RGBA8 pixels match the stated size, then has stb_image_write save them as a PNG,
 * reporting failure through the return value and `error`.
 */
#include "engine/backend/PngFile.h"

#include <stb_image_write.h>

namespace engine::backend {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    // Widening to size_t before multiplying keeps large sizes from overflowing int; a 2x3 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        *error = "no picture to write";
        return false;
    }
    // The last argument is the row stride in bytes: rows are tightly packed, four bytes a pixel.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        *error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace engine::backend
