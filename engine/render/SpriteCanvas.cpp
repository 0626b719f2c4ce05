/*
 * Paints shapes in software onto a row-by-row buffer of float colours, with y growing downwards.
 * It works from signed distances in pixels, negative inside a shape and positive outside. Draw
 * lays down shadow, fill and outline in that order, each through Fill, which walks the pixels
 * around the shape's Bounds, turns the Distance at each pixel centre into a coverage, takes a
 * colour from PaintAt and passes both to Blend. ToTexture rounds to bytes only at the end, so
 * overlapping layers don't add up rounding errors.
 */
#include "engine/render/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// By symmetry one quadrant is enough. q is how far p lies past the box shrunk by radius; the first
// term measures outside it, the second inside, and taking radius off again rounds the corners.
// With half = (10, 5), radius 0 and p 8 right of the centre, q is (-2, -5) and the result -2.
float BoxDistance(const Vec2& p, const Vec2& centre, const Vec2& half, float radius) {
    const Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
    return Length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on the segment, which gives lines round ends. When a
    // equals b, t stays 0 and the result is the distance to that point.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * t));
}

// Exact distance to a closed polygon, negative inside (even-odd rule).
float PolygonDistance(const Vec2& p, const std::vector<Vec2>& poly) {
    // Too few corners to enclose anything, as with the empty list of a very short arrow: p counts
    // as far outside, so nothing is painted.
    if (poly.size() < 3) return 1e9f;
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[j];
        d = std::min(d, SegmentDistance(p, a, b));
        // Flips for each edge that crosses p's row to the right of p. Comparing both ends with the
        // same strict test counts a shared corner once, and it skips level edges before the
        // division by b.y - a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside ? -d : d;
}

std::vector<Vec2> StarPolygon(const SpriteShape& s) {
    std::vector<Vec2> out;
    const int n = std::max(2, s.points);
    for (int i = 0; i < 2 * n; ++i) {
        // Corners alternate between the outer and inner radius, 180 / n degrees apart, so 5 points
        // give a corner every 36 degrees. With no rotation the first tip points straight up.
        const float a =
            (s.rotation + 180.0f * static_cast<float>(i) / static_cast<float>(n)) * mathf::kDeg2Rad;
        const float r = i % 2 == 0 ? s.radius : s.innerRadius;
        out.push_back(s.center + Vec2(std::sin(a), -std::cos(a)) * r);
    }
    return out;
}

std::vector<Vec2> DiamondPolygon(const SpriteShape& s) {
    const Vec2 h = s.size * 0.5f;
    return {s.center + Vec2(0, -h.y), s.center + Vec2(h.x, 0), s.center + Vec2(0, h.y),
            s.center + Vec2(-h.x, 0)};
}

// A cut stone seen from the side: a flat table, a wide girdle a third of the way down and a
// point at the bottom.
std::vector<Vec2> GemPolygon(const SpriteShape& s) {
    const Vec2 h = s.size * 0.5f;
    // For a height of 100 the girdle lies at -50 + 32 = -18 from the centre. Draw repeats the 0.55
    // and 0.32 for its facets, so change them together.
    const float girdle = -h.y + s.size.y * 0.32f;
    return {s.center + Vec2(-h.x * 0.55f, -h.y), s.center + Vec2(h.x * 0.55f, -h.y),
            s.center + Vec2(h.x, girdle), s.center + Vec2(0, h.y), s.center + Vec2(-h.x, girdle)};
}

std::vector<Vec2> ArrowPolygon(const SpriteShape& s) {
    const Vec2 d = s.to - s.from;
    const float len = Length(d);
    if (len < 1e-4f) return {};
    const Vec2 f = d / len;
    const Vec2 n(-f.y, f.x);
    // An arrow shorter than its head becomes all head: with length 6 and headLength 10 the neck
    // falls on from, not behind it.
    const float head = std::min(s.headLength, len);
    const Vec2 neck = s.to - f * head;
    const float sw = s.width * 0.5f, hw = s.headWidth * 0.5f;
    return {s.from + n * sw, neck + n * sw, neck + n * hw,  s.to,
            neck - n * hw,   neck - n * sw, s.from - n * sw};
}

// The result points into s or scratch, so it is valid only while both live and stay unchanged.
// Null means the shape isn't made of corners.
const std::vector<Vec2>* PolygonOf(const SpriteShape& s, std::vector<Vec2>& scratch) {
    switch (s.type) {
        case SpriteShape::Type::Star:
            scratch = StarPolygon(s);
            return &scratch;
        case SpriteShape::Type::Diamond:
            scratch = DiamondPolygon(s);
            return &scratch;
        case SpriteShape::Type::Gem:
            scratch = GemPolygon(s);
            return &scratch;
        case SpriteShape::Type::Arrow:
            scratch = ArrowPolygon(s);
            return &scratch;
        case SpriteShape::Type::Polygon:
            return &s.polygon;
        default:
            return nullptr;
    }
}

Color PaintAt(const SpritePaint& paint, const Vec2& p, const Vec2& mn, const Vec2& mx) {
    if (paint.kind == SpritePaint::Kind::Solid) return paint.from;
    const Vec2 c = (mn + mx) * 0.5f;
    // The floor keeps a box with no width or height from causing a division by zero below.
    const Vec2 half = glm::max((mx - mn) * 0.5f, Vec2(1e-3f));
    float t = 0;
    if (paint.kind == SpritePaint::Kind::Linear) {
        const float a = paint.angle * mathf::kDeg2Rad;
        const Vec2 dir(std::cos(a), std::sin(a));
        // Reach of the box along the direction, so the blend spans it exactly.
        const float reach = std::fabs(dir.x) * half.x + std::fabs(dir.y) * half.y;
        // For a box 100 wide at angle 0 the reach is 50, so t is 0 at the left edge, 0.5 in the
        // middle and 1 at the right. Angle 90 runs downwards.
        t = (glm::dot(p - c, dir) / reach + 1.0f) * 0.5f;
    } else {
        // Reaches 1 on the ellipse that touches the box's sides, and about 1.41 in its corners.
        t = Length((p - c) / half);
    }
    return engine::Lerp(paint.from, paint.to, t);
}

}  // namespace

// px_ is sized from the clamped members, so it must stay declared after width_ and height_.
SpriteCanvas::SpriteCanvas(int width, int height, const Color& background)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      px_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background) {}

float SpriteCanvas::Distance(const SpriteShape& s, const Vec2& p) {
    switch (s.type) {
        case SpriteShape::Type::Rect:
        case SpriteShape::Type::RoundedRect: {
            const Vec2 half(s.rect.width * 0.5f, s.rect.height * 0.5f);
            // A radius above half the shorter side is cut back: a 40 by 20 box with radius 30 gets
            // 10, which makes its short ends half circles.
            const float r = s.type == SpriteShape::Type::Rect
                                ? 0.0f
                                : std::clamp(s.radius, 0.0f, std::min(half.x, half.y));
            return BoxDistance(p, Vec2(s.rect.x, s.rect.y) + half, half, r);
        }
        case SpriteShape::Type::Circle:
            return Length(p - s.center) - s.radius;
        case SpriteShape::Type::Ellipse: {
            const Vec2 r = glm::max(s.radii, Vec2(1e-3f));
            // Scaled circle distance: exact on the axes, close enough elsewhere for an edge.
            return (Length((p - s.center) / r) - 1.0f) * std::min(r.x, r.y);
        }
        case SpriteShape::Type::Ring: {
            // radius is the outer edge. With radius 20 and thickness 4 the middle line is at 18,
            // and the distance is 0 at both 16 and 20.
            const float mid = s.radius - s.thickness * 0.5f;
            return std::fabs(Length(p - s.center) - mid) - s.thickness * 0.5f;
        }
        case SpriteShape::Type::Line:
            return SegmentDistance(p, s.from, s.to) - s.width * 0.5f;
        default: {
            std::vector<Vec2> scratch;
            const std::vector<Vec2>* poly = PolygonOf(s, scratch);
            return poly ? PolygonDistance(p, *poly) : 1e9f;
        }
    }
}

// Unpadded on purpose of use: Fill adds its own margin, and PaintAt spans gradients over this same
// box, so padding here would stretch them.
SpriteCanvas::Box SpriteCanvas::Bounds(const SpriteShape& s) {
    switch (s.type) {
        case SpriteShape::Type::Rect:
        case SpriteShape::Type::RoundedRect:
            return {Vec2(s.rect.x, s.rect.y),
                    Vec2(s.rect.x + s.rect.width, s.rect.y + s.rect.height)};
        case SpriteShape::Type::Circle:
        case SpriteShape::Type::Ring:
            return {s.center - Vec2(s.radius), s.center + Vec2(s.radius)};
        case SpriteShape::Type::Ellipse:
            return {s.center - s.radii, s.center + s.radii};
        case SpriteShape::Type::Line: {
            const Vec2 w(s.width * 0.5f);
            return {glm::min(s.from, s.to) - w, glm::max(s.from, s.to) + w};
        }
        default: {
            std::vector<Vec2> scratch;
            const std::vector<Vec2>* poly = PolygonOf(s, scratch);
            if (!poly || poly->empty()) return {Vec2(0), Vec2(0)};
            Box b{(*poly)[0], (*poly)[0]};
            for (const Vec2& p : *poly) {
                b.min = glm::min(b.min, p);
                b.max = glm::max(b.max, p);
            }
            return b;
        }
    }
}

// Colours are stored without alpha multiplied in, so the mix is weighted by alpha and divided by
// the resulting alpha. Red at alpha 0.5 over a clear pixel gives 0.5 / 0.5 = 1, full red at alpha
// 0.5. x and y aren't checked here; Fill clips them first.
void SpriteCanvas::Blend(int x, int y, const Color& c, float coverage) {
    const float sa = mathf::Clamp01(c.a * coverage);
    if (sa <= 0) return;
    Color& d = px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    const float da = d.a * (1.0f - sa);
    const float oa = sa + da;
    if (oa <= 0) return;
    d = Color((c.r * sa + d.r * da) / oa, (c.g * sa + d.g * da) / oa, (c.b * sa + d.b * da) / oa,
              oa);
}

template <class Coverage>
void SpriteCanvas::Fill(const SpriteShape& s, const SpritePaint& paint, Vec2 offset, float margin,
                        Coverage coverage) {
    const Box b = Bounds(s);
    // The margin leaves room for coverage that reaches past the edge. A shape wholly off the
    // canvas ends up with its start after its end, so the loops don't run.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.min.x + offset.x - margin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.min.y + offset.y - margin)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(b.max.x + offset.x + margin)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(b.max.y + offset.y + margin)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The shape stays put and the sample point moves back by the offset, so distance and
            // paint both agree with the unshifted box.
            const float cov = coverage(Distance(s, p - offset));
            if (cov <= 0) continue;
            Color c = PaintAt(paint, p - offset, b.min, b.max);
            c.a *= s.opacity;
            Blend(x, y, c, cov);
        }
}

void SpriteCanvas::Draw(const SpriteShape& given) {
    // Shapes made of corners are worked out once, not at every pixel.
    SpriteShape s = given;
    std::vector<Vec2> scratch;
    if (given.type != SpriteShape::Type::Polygon)
        if (const std::vector<Vec2>* poly = PolygonOf(given, scratch)) {
            // Only the type and corners change. The gem step below therefore tests given.type, and
            // can still read centre and size from s.
            s.type = SpriteShape::Type::Polygon;
            s.polygon = *poly;
        }
    // A ramp one pixel wide across the edge: coverage is 1 at d = -0.5, 0.5 at 0 and 0 at 0.5.
    auto edge = [](float d) { return mathf::Clamp01(0.5f - d); };
    if (s.shadowColor) {
        const float blur = std::max(0.0f, s.shadowBlur);
        auto soft = [blur](float d) {
            // A small blur uses the plain edge, which also keeps a blur of 0 out of the division
            // below. With blur 4 the shadow is full at d = -4, half at 0 and gone at 4.
            if (blur <= 0.5f) return mathf::Clamp01(0.5f - d);
            const float t = mathf::Clamp01((d + blur) / (2.0f * blur));
            return 1.0f - t * t * (3.0f - 2.0f * t);
        };
        Fill(s, SpritePaint::Solid(*s.shadowColor), s.shadowOffset, blur + 1.0f, soft);
    }
    Fill(s, s.fill, Vec2(0), 1.0f, edge);
    if (s.outlineWidth > 0) {
        const float w = s.outlineWidth;
        // The band lies inside the edge, so an outline doesn't enlarge the shape. With w = 2, d =
        // -1 gives 1 * (1 - 0) = 1 and d = -3 gives 1 * (1 - 1) = 0.
        Fill(s, s.outline, Vec2(0), 1.0f,
             [w, edge](float d) { return edge(d) * (1.0f - edge(d + w)); });
    }
    // A cut stone: light on the table and the left of the crown, shade on the right of the
    // pavilion, so a flat colour reads as a gem.
    if (given.type == SpriteShape::Type::Gem) {
        const Vec2 h = s.size * 0.5f;
        const float girdle = -h.y + s.size.y * 0.32f;
        SpriteShape facet = s;
        // As a polygon the facet doesn't enter this branch again, which ends the recursion. Shadow
        // and outline are cleared so they aren't painted once more per facet, while the gem's
        // opacity carries over.
        facet.type = SpriteShape::Type::Polygon;
        facet.shadowColor.reset();
        facet.outlineWidth = 0;
        facet.fill = SpritePaint::Solid(Color(1, 1, 1, 0.35f));
        facet.polygon = {s.center + Vec2(-h.x * 0.55f, -h.y), s.center + Vec2(0, -h.y),
                         s.center + Vec2(-h.x * 0.2f, girdle), s.center + Vec2(-h.x, girdle)};
        Draw(facet);
        facet.fill = SpritePaint::Solid(Color(0, 0, 0, 0.22f));
        facet.polygon = {s.center + Vec2(h.x * 0.2f, girdle), s.center + Vec2(h.x, girdle),
                         s.center + Vec2(0, h.y)};
        Draw(facet);
    }
}

Color SpriteCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    return px_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

std::shared_ptr<Texture2D> SpriteCanvas::ToTexture(const std::string& name) const {
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    t->width = width_;
    t->height = height_;
    t->rgba.resize(px_.size() * 4);
    auto byte = [](float v) {
        // The clamp keeps values outside 0 to 1 from wrapping in the byte, and lround takes the
        // nearest step: 0.5 becomes 127.5 and then 128.
        return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        t->rgba[i * 4 + 0] = byte(px_[i].r);
        t->rgba[i * 4 + 1] = byte(px_[i].g);
        t->rgba[i * 4 + 2] = byte(px_[i].b);
        t->rgba[i * 4 + 3] = byte(px_[i].a);
    }
    return t;
}

}  // namespace engine
