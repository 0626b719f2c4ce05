/*
 * Turns encoded image bytes into a four-channel texture. The byte count and the size stated in the
 * header are checked before the pixels are decoded, and each refusal goes through one helper that
 * fills the optional error text. Loading from a file reads it whole into memory and then takes the
 * same path.
 */
#include "engine/net/Picture.h"

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::net {

namespace {
std::string Reason() {
    const char* why = stbi_failure_reason();
    return why && *why ? std::string("cannot decode the picture: ") + why
                       : "cannot decode the picture";
}
}  // namespace

TexturePtr DecodePicture(std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return TexturePtr();
    };
    // The cap of 64 MiB (67,108,864 bytes) also keeps the size within int, which stb_image takes
    // as its length.
    if (bytes.empty() || bytes.size() > 64u << 20) return fail("no picture data");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Parses the header without decoding pixels, so the side limits below apply before the large
    // allocation.
    if (!stbi_info_from_memory(data, len, &w, &h, &n)) return fail(Reason());
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
        return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels is too large");
    // The final 4 asks for RGBA whatever channel count the file has, so the buffer holds w * h * 4
    // bytes: 64 MiB at 4096 x 4096.
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!px) return fail(Reason());
    auto tex = std::make_shared<Texture2D>();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return tex;
}

TexturePtr LoadPictureFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return DecodePicture(s.str(), error);
}

}  // namespace engine::net
