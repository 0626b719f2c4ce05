/*
 * Turns a sprite's JSON description into a Sprite with a painted texture. SpriteFromJson checks
 * the picture's size and border, then ReadShape reads each entry, using ReadPaint for its fill and
 * outline. Each shape is drawn on the SpriteCanvas before the next one is read, so later entries
 * cover earlier ones. Bad input is reported through a FieldContext narrowed to the field at fault,
 * and the code after a Fail counts on it not returning.
 */
#include "engine/render/AssetJson.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteCanvas.h"

namespace engine {
namespace {

using namespace assetjson;

struct TypeName {
    const char* name;
    SpriteShape::Type type;
};
// The error text in ReadShape repeats these names by hand, so a new shape has to be added in both
// places.
constexpr TypeName kTypes[] = {
    {"rect", SpriteShape::Type::Rect},       {"roundedRect", SpriteShape::Type::RoundedRect},
    {"circle", SpriteShape::Type::Circle},   {"ellipse", SpriteShape::Type::Ellipse},
    {"ring", SpriteShape::Type::Ring},       {"star", SpriteShape::Type::Star},
    {"diamond", SpriteShape::Type::Diamond}, {"gem", SpriteShape::Type::Gem},
    {"arrow", SpriteShape::Type::Arrow},     {"line", SpriteShape::Type::Line},
    {"polygon", SpriteShape::Type::Polygon},
};

// A colour, or {"linear": [from, to], "angle": deg}, or {"radial": [centre, edge]}.
SpritePaint ReadPaint(const Json& j, const FieldContext& ctx) {
    if (!j.is_object()) {
        Color c;
        FieldContext where = ctx;
        FieldCodec<Color>::Read(j, c, where);
        return SpritePaint::Solid(c);
    }
    AllowOnly(j, {"linear", "radial", "angle"}, ctx);
    SpritePaint p;
    const bool linear = j.contains("linear");
    // The two flags are equal when both keys are present or neither is, so one test rejects both
    // cases.
    if (linear == j.contains("radial")) ctx.Fail("expected a colour, or \"linear\" or \"radial\"");
    const char* key = linear ? "linear" : "radial";
    std::vector<Color> stops;
    Required(j, key, stops, ctx);
    if (stops.size() != 2) Sub(ctx, key).Fail("expected two colours");
    p.kind = linear ? SpritePaint::Kind::Linear : SpritePaint::Kind::Radial;
    p.from = stops[0];
    p.to = stops[1];
    Optional(j, "angle", p.angle, ctx);
    return p;
}

SpriteShape ReadShape(const Json& j, const FieldContext& ctx, int width, int height) {
    AllowOnly(j,
              {"type", "rect", "radius", "center", "radii", "thickness", "points", "innerRadius",
               "rotation", "size", "from", "to", "width", "headWidth", "headLength", "fill",
               "opacity", "outline", "shadow"},
              ctx);
    SpriteShape s;
    std::string type;
    Required(j, "type", type, ctx);
    bool known = false;
    for (const TypeName& t : kTypes)
        if (type == t.name) {
            s.type = t.type;
            known = true;
        }
    if (!known)
        Sub(ctx, "type")
            .Fail("unknown shape \"" + type +
                  "\" (rect, roundedRect, circle, ellipse, ring, star, diamond, gem, "
                  "arrow, line, polygon)");
    // These defaults go in before the optional fields are read, so a shape that gives no place of
    // its own fills the picture: at 64 by 32 the rect is 0, 0, 64, 32 and the centre is 32, 16.
    const Vec2 middle(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    s.rect = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    s.center = middle;
    s.size = Vec2(static_cast<float>(width), static_cast<float>(height));
    if (j.contains("rect")) {
        Vec4 r;
        Required(j, "rect", r, ctx);
        s.rect = Rect{r.x, r.y, r.z, r.w};
    }
    Optional(j, "radius", s.radius, ctx);
    Optional(j, "center", s.center, ctx);
    Optional(j, "radii", s.radii, ctx);
    Optional(j, "thickness", s.thickness, ctx);
    Optional(j, "innerRadius", s.innerRadius, ctx);
    Optional(j, "rotation", s.rotation, ctx);
    Optional(j, "size", s.size, ctx);
    Optional(j, "from", s.from, ctx);
    Optional(j, "to", s.to, ctx);
    Optional(j, "width", s.width, ctx);
    Optional(j, "headWidth", s.headWidth, ctx);
    Optional(j, "headLength", s.headLength, ctx);
    Optional(j, "opacity", s.opacity, ctx);
    // "points" is a list of corners for a polygon but a plain count for other shapes, so the type
    // must be settled before it is read.
    if (s.type == SpriteShape::Type::Polygon) {
        Required(j, "points", s.polygon, ctx);
        if (s.polygon.size() < 3) Sub(ctx, "points").Fail("a polygon needs 3 points or more");
    } else {
        Optional(j, "points", s.points, ctx);
        if (s.type == SpriteShape::Type::Star && (s.points < 2 || s.points > 64))
            Sub(ctx, "points").Fail("expected 2 to 64");
    }
    // Has to follow the reading of radius: a star of radius 10 without an inner radius gets 4.5.
    if (s.type == SpriteShape::Type::Star && s.innerRadius <= 0) s.innerRadius = s.radius * 0.45f;
    if (s.type == SpriteShape::Type::Circle || s.type == SpriteShape::Type::Ring ||
        s.type == SpriteShape::Type::Star)
        if (s.radius <= 0) Sub(ctx, "radius").Fail("must be above 0");
    if (s.type == SpriteShape::Type::Ring && s.thickness <= 0)
        Sub(ctx, "thickness").Fail("must be above 0");
    // The head's length falls back to its width, so the width is settled first: an arrow of width
    // 4 gets a head 10 wide and 10 long.
    if (s.type == SpriteShape::Type::Arrow && s.headWidth <= 0) s.headWidth = s.width * 2.5f;
    if (s.type == SpriteShape::Type::Arrow && s.headLength <= 0) s.headLength = s.headWidth;
    if (j.contains("fill")) s.fill = ReadPaint(j["fill"], Sub(ctx, "fill"));
    if (j.contains("outline")) {
        const FieldContext oc = Sub(ctx, "outline");
        const Json& o = j["outline"];
        AllowOnly(o, {"width", "color"}, oc);
        Required(o, "width", s.outlineWidth, oc);
        s.outline = ReadPaint(Require(o, "color", oc), Sub(oc, "color"));
    }
    if (j.contains("shadow")) {
        const FieldContext sc = Sub(ctx, "shadow");
        const Json& sh = j["shadow"];
        AllowOnly(sh, {"color", "offset", "blur"}, sc);
        // The presence of "shadow" is enough to turn it on, since Draw tests whether shadowColor
        // is set; without a colour it is black at 35% alpha.
        Color c(0, 0, 0, 0.35f);
        Optional(sh, "color", c, sc);
        s.shadowColor = c;
        Optional(sh, "offset", s.shadowOffset, sc);
        Optional(sh, "blur", s.shadowBlur, sc);
    }
    return s;
}

}  // namespace

std::shared_ptr<Sprite> SpriteFromJson(const Json& j, FieldContext& ctx) {
    AllowOnly(j, {"name", "width", "height", "background", "border", "pivot", "shapes"}, ctx);
    int width = 0, height = 0;
    Required(j, "width", width, ctx);
    Required(j, "height", height, ctx);
    // Checked before the canvas allocates a colour for every pixel, up to 4096 * 4096 = 16,777,216
    // of them.
    if (width < 1 || width > 4096) Sub(ctx, "width").Fail("expected 1 to 4096 pixels");
    if (height < 1 || height > 4096) Sub(ctx, "height").Fail("expected 1 to 4096 pixels");
    Color background = Color::Clear();
    Optional(j, "background", background, ctx);
    auto sprite = std::make_shared<Sprite>();
    Optional(j, "name", sprite->name, ctx);
    Optional(j, "pivot", sprite->pivot, ctx);
    Optional(j, "border", sprite->border, ctx);
    const Vec4& b = sprite->border;
    // x and z share the width, y and w the height. On a picture 40 wide, x = 25 and z = 20 fail
    // because 45 > 40, while a sum of exactly 40 passes.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > static_cast<float>(width) ||
        b.y + b.w > static_cast<float>(height))
        Sub(ctx, "border").Fail("borders must be positive and fit the picture");
    SpriteCanvas canvas(width, height, background);
    if (j.contains("shapes")) {
        const Json& shapes = j["shapes"];
        if (!shapes.is_array()) Sub(ctx, "shapes").Fail("expected a list of shapes");
        for (size_t i = 0; i < shapes.size(); ++i)
            canvas.Draw(ReadShape(shapes[i], Sub(ctx, "shapes", i), width, height));
    }
    // Comes after the last Draw because the texture is a snapshot of the pixels, and after the
    // name is read because the texture takes it too.
    sprite->texture = canvas.ToTexture(sprite->name);
    sprite->rect = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return sprite;
}

}  // namespace engine
