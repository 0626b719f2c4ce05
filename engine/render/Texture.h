#pragma once
// Pictures: a texture is RGBA8 pixels; a sprite is a rectangle of a texture with a pivot and
// nine-slice borders, as the interface draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    uint64_t revision = 0;      // raised by whoever changes the pixels in place (video frames)
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const Rect&) const = default;
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                // in texture pixels
    Vec2 pivot{0.5f, 0.5f};   // normalised
    Vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels (nine-slice)
};

using SpritePtr = std::shared_ptr<Sprite>;
using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
