#pragma once
// A small anti-aliased painter for procedural pictures: buttons, panels, bars, icons. Shapes are
// measured in pixels from the top-left corner, y downwards (as a drawing program shows them);
// every edge is smoothed over one pixel from the shape's signed distance.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// How a shape is coloured: one colour, or a blend across its box or out from its centre.
struct SpritePaint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from = Color::White();
    Color to = Color::White();
    float angle = 90.0f;  // linear: 0 runs left to right, 90 top to bottom

    static SpritePaint Solid(const Color& c) { return SpritePaint{Kind::Solid, c, c, 0}; }
};

struct SpriteShape {
    enum class Type {
        Rect,
        RoundedRect,
        Circle,
        Ellipse,
        Ring,
        Star,
        Diamond,
        Gem,
        Arrow,
        Line,
        Polygon
    };
    Type type = Type::Rect;

    Rect rect;                  // Rect, RoundedRect
    float radius = 0;           // RoundedRect corners; Circle, Ring (outer)
    Vec2 center{0, 0};          // Circle, Ellipse, Ring, Star, Diamond, Gem
    Vec2 radii{0, 0};           // Ellipse
    float thickness = 0;        // Ring
    int points = 5;             // Star
    float innerRadius = 0;      // Star (radius is the outer one)
    float rotation = 0;         // Star, degrees clockwise from pointing up
    Vec2 size{0, 0};            // Diamond, Gem
    Vec2 from{0, 0}, to{0, 0};  // Arrow, Line
    float width = 0;            // Line; Arrow's shaft
    float headWidth = 0;        // Arrow
    float headLength = 0;       // Arrow
    std::vector<Vec2> polygon;  // Polygon, in order around it

    SpritePaint fill;
    float opacity = 1.0f;
    // A band of `outlineWidth` pixels inside the shape's edge.
    float outlineWidth = 0;
    SpritePaint outline;
    // A copy of the shape under it, moved and softened.
    std::optional<Color> shadowColor;
    Vec2 shadowOffset{0, 0};
    float shadowBlur = 0;
};

class SpriteCanvas {
  public:
    SpriteCanvas(int width, int height, const Color& background = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }

    void Draw(const SpriteShape& shape);
    // Signed distance from a point to the shape's edge in pixels (negative inside).
    static float Distance(const SpriteShape& shape, const Vec2& p);

    // The colour at pixel (x, y), straight (not premultiplied) alpha.
    Color Pixel(int x, int y) const;
    std::shared_ptr<Texture2D> ToTexture(const std::string& name) const;

  private:
    struct Box {
        Vec2 min, max;
    };
    static Box Bounds(const SpriteShape& s);
    // Paints coverage(d) of `paint` over every pixel near the shape.
    template <class Coverage>
    void Fill(const SpriteShape& s, const SpritePaint& paint, Vec2 offset, float margin,
              Coverage coverage);
    void Blend(int x, int y, const Color& c, float coverage);

    int width_;
    int height_;
    std::vector<Color> px_;
};

}  // namespace engine
