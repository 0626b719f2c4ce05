/*
 * Checks sprite pictures down to their pixels, both when loaded from JSON files by kind and path
 * and when drawn straight onto a SpriteCanvas. Coordinates start at the top left with y running
 * down, and a pixel's centre lies half a unit in from its corner, which the expected edge values
 * depend on.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/SpriteCanvas.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// The interface module names these kinds for its own types; the strings are the contract.
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    // The cast has no run-time check, so the kind string must name the loader that really makes
    // this type. A null result stays null.
    return std::static_pointer_cast<Sprite>(Resources::LoadKind("sprite", path));
}
std::shared_ptr<Texture2D> LoadTexture(const std::string& path) {
    return std::static_pointer_cast<Texture2D>(Resources::LoadKind("texture", path));
}

struct Rgba {
    int r, g, b, a;
};
Rgba PixelOf(const Texture2D& t, int x, int y) {
    // Rows lie one after another with four bytes per pixel: in a 64 wide texture, (51, 31) starts
    // at byte (31 * 64 + 51) * 4 = 8140. Nothing checks the range, so x and y must lie inside the
    // texture.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2], t.rgba[i + 3]};
}

class SpriteTest : public test::TempAssetsTest {};

TEST_F(SpriteTest, CircleSpriteIsFilledInsideClearOutsideAndSmoothOnItsEdge) {
    Write("sprites/dot.json", R"({
        "width": 64, "height": 64, "border": [10, 12, 14, 16], "pivot": [0.5, 0],
        "shapes": [ { "type": "circle", "center": [32, 32], "radius": 19.5, "fill": "#FF8000" } ]
    })");
    auto sprite = LoadSprite("sprites/dot");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    const Texture2D& t = *sprite->texture;
    ASSERT_EQ(t.width, 64);
    ASSERT_EQ(t.rgba.size(), 64u * 64u * 4u);
    const Rgba centre = PixelOf(t, 32, 32);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 128);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(PixelOf(t, 2, 2).a, 0);
    EXPECT_EQ(PixelOf(t, 32, 2).a, 0);
    // Pixel 51's centre lies exactly on the edge: half covered.
    EXPECT_NEAR(PixelOf(t, 51, 31).a, 128, 2);
    // The centre of pixel 50 is about 18.5 from the circle's centre and that of pixel 52 about
    // 20.5. Each is a whole pixel away from the 19.5 radius, so smoothing must not reach them.
    EXPECT_EQ(PixelOf(t, 50, 31).a, 255);
    EXPECT_EQ(PixelOf(t, 52, 31).a, 0);

    EXPECT_EQ(sprite->border, Vec4(10, 12, 14, 16));
    EXPECT_EQ(sprite->pivot, Vec2(0.5f, 0));
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 64, 64}));
    EXPECT_EQ(sprite->name, "dot");
    // The texture kind gives the same picture as the sprite.
    EXPECT_EQ(LoadTexture("sprites/dot"), sprite->texture);
    // These compare pointers, so both paths have to lead to the very texture the sprite holds, not
    // to an equal picture.
    EXPECT_EQ(LoadTexture("dot"), sprite->texture) << "found under sprites/";
}

TEST_F(SpriteTest, OutlinesGradientsAndRowsFromTheTop) {
    SpriteCanvas c(40, 40);
    SpriteShape panel;
    panel.type = SpriteShape::Type::RoundedRect;
    panel.rect = Rect{0, 0, 40, 40};
    panel.radius = 8;
    panel.fill = SpritePaint{SpritePaint::Kind::Linear, Color(1, 1, 1), Color(0, 0, 0), 90};
    panel.outlineWidth = 3;
    panel.outline = SpritePaint::Solid(Color(0, 0, 1));
    c.Draw(panel);
    EXPECT_EQ(c.Pixel(20, 1), Color(0, 0, 1)) << "inside the outline band";
    EXPECT_EQ(c.Pixel(0, 0).a, 0.0f) << "the rounded corner is clear";
    // Measured over the 40 pixel height, the centre of row 5 is 5.5 / 40 of the way from white to
    // black, about 0.86, and that of row 34 is about 0.14. Both rows lie clear of the 3 pixel
    // outline.
    EXPECT_GT(c.Pixel(20, 5).r, 0.8f) << "light at the top";
    EXPECT_LT(c.Pixel(20, 34).r, 0.2f) << "dark at the bottom";

    SpriteShape bar;
    bar.rect = Rect{0, 0, 40, 4};
    bar.fill = SpritePaint::Solid(Color::Red());
    SpriteCanvas top(40, 40);
    top.Draw(bar);
    auto tex = top.ToTexture("bar");
    EXPECT_EQ(PixelOf(*tex, 5, 0).a, 255) << "row 0 is the top row";
    EXPECT_EQ(PixelOf(*tex, 5, 39).a, 0);
}

TEST_F(SpriteTest, StarsGemsArrowsAndPolygonsCoverTheirMiddles) {
    SpriteShape s;
    s.fill = SpritePaint::Solid(Color::White());
    s.center = Vec2(50, 50);
    s.radius = 40;
    s.innerRadius = 18;
    s.size = Vec2(60, 50);
    s.from = Vec2(50, 90);
    s.to = Vec2(50, 10);
    s.width = 10;
    s.headWidth = 30;
    s.headLength = 20;
    s.polygon = {{10, 10}, {90, 10}, {50, 90}};
    for (auto type : {SpriteShape::Type::Star, SpriteShape::Type::Gem, SpriteShape::Type::Diamond,
                      SpriteShape::Type::Arrow, SpriteShape::Type::Polygon}) {
        s.type = type;
        SpriteCanvas c(100, 100);
        c.Draw(s);
        EXPECT_EQ(c.Pixel(50, 45).a, 1.0f) << static_cast<int>(type);
        EXPECT_EQ(c.Pixel(1, 98).a, 0.0f) << static_cast<int>(type);
    }
    // A star's tip points up; between two tips it is clear.
    s.type = SpriteShape::Type::Star;
    // Distance is negative inside the shape and positive outside. Both points are 38 from the
    // centre: upwards that is within the tip's 40, while downwards the outline has dropped back
    // towards the inner radius of 18.
    EXPECT_LT(SpriteCanvas::Distance(s, Vec2(50, 12)), 0);
    EXPECT_GT(SpriteCanvas::Distance(s, Vec2(50, 88)), 0);
}

}  // namespace
