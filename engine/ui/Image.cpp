/*
 * Turns a sprite and its fill settings into coloured quads and triangles, and reports the sizes
 * that layout asks for. PopulateMesh picks the drawing area and texture coordinates, then hands
 * over to the nine-slice code, the fill code or a single quad. Fill shapes are worked out in a
 * unit square with its origin at the bottom left, and Mapping converts each point to a position
 * and a texture coordinate together, so a partial fill uncovers the picture instead of squeezing
 * it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Maps the unit square onto the drawn rectangle and the sprite's texture coordinates.
struct Mapping {
    Rect area;
    Vec2 uv0{0, 0}, uv1{1, 1};
    Vec2 Pos(Vec2 t) const { return {area.x + t.x * area.width, area.y + t.y * area.height}; }
    Vec2 Uv(Vec2 t) const { return uv0 + t * (uv1 - uv0); }
};

void SpriteUv(const Sprite* s, Vec2* uv0, Vec2* uv1) {
    *uv0 = {0, 0};
    *uv1 = {1, 1};
    // Without a usable texture the full 0..1 range stays in place, which also avoids dividing by a
    // zero size.
    if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return;
    const float w = static_cast<float>(s->texture->width);
    const float h = static_cast<float>(s->texture->height);
    *uv0 = {s->rect.x / w, s->rect.y / h};
    *uv1 = {(s->rect.x + s->rect.width) / w, (s->rect.y + s->rect.height) / h};
}

// The point where a ray from c at `degrees` leaves the unit square.
Vec2 BoundaryPoint(Vec2 c, float degrees) {
    const float a = degrees * mathf::kDeg2Rad;
    const Vec2 d(std::cos(a), std::sin(a));
    // The nearest side in the ray's direction gives the smallest t. From (0.5, 0.5) at 0 degrees
    // only the right side counts, so t is 0.5 and the point is (1, 0.5). The 1e-6 margins matter
    // when c lies on a side: at 180 degrees from (0.5, 0) the sine is a tiny rounding error, and
    // treating it as downward would give t = 0 and return c itself.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    const Vec2 p = c + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

// A pie of the unit square around c from `start` over `sweep` degrees (negative: clockwise).
void Fan(UiMesh& mesh, const Mapping& m, const Color& col, Vec2 c, float start, float sweep) {
    if (std::fabs(sweep) < 1e-4f) return;
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    const float span = std::fabs(sweep);
    std::vector<std::pair<float, Vec2>> pts;  // (angle travelled, point)
    // The outline is the start point, the corners passed on the way, then the end point. For a
    // half turn clockwise from -90 around the middle, the corners (0, 0) at 45 and (0, 1) at 135
    // degrees travelled are kept and the other two lie beyond 180. The three resulting triangles
    // cover the left half.
    pts.push_back({0.0f, BoundaryPoint(c, start)});
    const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vec2& k : corners) {
        const Vec2 v = k - c;
        // When the pie is centred on a corner, that corner has no direction from c and must not
        // join the outline.
        if (glm::dot(v, v) < 1e-10f) continue;
        const float phi = std::atan2(v.y, v.x) * mathf::kRad2Deg;
        const float travelled = mathf::Repeat360(dir * (phi - start));
        // Corners that practically coincide with either end are dropped, since they would only add
        // empty triangles.
        if (travelled > 1e-3f && travelled < span - 1e-3f) pts.push_back({travelled, k});
    }
    std::sort(pts.begin(), pts.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Added after the sort, so the end point closes the outline whatever the corner angles are.
    pts.push_back({span, BoundaryPoint(c, start + sweep)});
    const uint32_t centre = mesh.Add(m.Pos(c), m.Uv(c), col);
    uint32_t prev = mesh.Add(m.Pos(pts[0].second), m.Uv(pts[0].second), col);
    for (size_t i = 1; i < pts.size(); ++i) {
        const uint32_t cur = mesh.Add(m.Pos(pts[i].second), m.Uv(pts[i].second), col);
        mesh.Triangle(centre, prev, cur);
        prev = cur;
    }
}

void Filled(UiMesh& mesh, const Mapping& m, const Color& col, Image::FillMethod method, int origin,
            bool clockwise, float f) {
    if (f <= 0) return;
    using M = Image::FillMethod;
    // Positions and texture coordinates are cut alike: a horizontal fill of 0.25 from the right
    // draws x from 0.75 to 1 with that same part of the picture.
    auto quad = [&](Vec2 t0, Vec2 t1) { mesh.Quad(m.Pos(t0), m.Pos(t1), m.Uv(t0), m.Uv(t1), col); };
    switch (method) {
        case M::Horizontal:
            if (origin == 1)
                quad({1 - f, 0}, {1, 1});
            else
                quad({0, 0}, {f, 1});
            return;
        case M::Vertical:
            if (origin == 1)
                quad({0, 1 - f}, {1, 1});
            else
                quad({0, 0}, {1, f});
            return;
        case M::Radial90: {
            static const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Start angles for a clockwise sweep. The other direction starts at the far end of the
            // same quarter: for the bottom-left centre it runs from 0 to 90 instead of 90 to 0.
            static const float cwStart[4] = {90, 0, -90, 180};
            const int o = std::clamp(origin, 0, 3);
            const float start = clockwise ? cwStart[o] : cwStart[o] - 90;
            Fan(mesh, m, col, centres[o], start, (clockwise ? -90.0f : 90.0f) * f);
            return;
        }
        case M::Radial180: {
            static const Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // Each half turn begins along the edge it stands on. From the bottom, clockwise goes
            // from 180 to 0 and counter-clockwise from 0 to 180.
            static const float cwStart[4] = {180, 90, 0, -90};
            const int o = std::clamp(origin, 0, 3);
            const float start = clockwise ? cwStart[o] : cwStart[o] - 180;
            Fan(mesh, m, col, centres[o], start, (clockwise ? -180.0f : 180.0f) * f);
            return;
        }
        case M::Radial360: {
            static const float starts[4] = {-90, 0, 90, 180};
            const int o = std::clamp(origin, 0, 3);
            // A full turn covers the whole square, so one quad replaces the pie.
            if (f >= 1) {
                quad({0, 0}, {1, 1});
                return;
            }
            Fan(mesh, m, col, {0.5f, 0.5f}, starts[o], (clockwise ? -360.0f : 360.0f) * f);
            return;
        }
    }
}

void Sliced(UiMesh& mesh, const Mapping& m, const Color& col, const Sprite& s, bool fillCenter) {
    const Rect a = m.area;
    float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
    // Borders wider than the element shrink together so the corners still meet.
    if (l + r > a.width && l + r > 0) {
        // With left 20, right 40 and a width of 30, k is 0.5 and the borders become 10 and 20,
        // leaving no middle column.
        const float k = a.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > a.height && b + t > 0) {
        const float k = a.height / (b + t);
        b *= k;
        t *= k;
    }
    const float tw = s.texture && s.texture->width > 0 ? static_cast<float>(s.texture->width) : 1;
    const float th = s.texture && s.texture->height > 0 ? static_cast<float>(s.texture->height) : 1;
    const float xs[4] = {a.x, a.x + l, a.x + a.width - r, a.x + a.width};
    const float ys[4] = {a.y, a.y + b, a.y + a.height - t, a.y + a.height};
    // Texture cuts use the sprite's original borders, not the shrunken ones, so a corner that was
    // scaled down still shows its whole picture.
    const float us[4] = {m.uv0.x, m.uv0.x + s.border.x / tw, m.uv1.x - s.border.z / tw, m.uv1.x};
    const float vs[4] = {m.uv0.y, m.uv0.y + s.border.y / th, m.uv1.y - s.border.w / th, m.uv1.y};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Columns or rows without extent, such as a missing border or a middle squeezed away,
            // produce no quad.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            mesh.Quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                      {us[x + 1], vs[y + 1]}, col);
        }
    }
}

}  // namespace

// NaN is caught before clamping because comparisons with it are false, so range checks alone could
// let it through into the mesh.
void Image::setFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : mathf::Clamp01(v); }

void Image::SetNativeSize() {
    const auto s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // The anchors are brought together first, because sizeDelta equals the element's full size
    // only when they coincide on both axes.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({s->rect.width, s->rect.height});
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
    const auto s = activeSprite();
    return s ? s->texture : nullptr;
}

void Image::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const auto s = activeSprite();
    Mapping m;
    m.area = rt->rect();
    SpriteUv(s.get(), &m.uv0, &m.uv1);
    const Color col = drawColor();
    const bool hasBorder =
        s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0);
    // A sliced image whose sprite has no border falls through to the plain quad. Nine-slicing also
    // returns before the aspect step, so preserveAspect has no effect on it.
    if (type == Type::Sliced && hasBorder) {
        Sliced(mesh, m, col, *s, fillCenter);
        return;
    }
    if (preserveAspect && s && s->rect.width > 0 && s->rect.height > 0 && m.area.width > 0 &&
        m.area.height > 0 && (type == Type::Simple || type == Type::Filled)) {
        const float spriteAspect = s->rect.width / s->rect.height;
        const float rectAspect = m.area.width / m.area.height;
        const Vec2 pivot = rt->pivot();
        // The sprite is fitted inside the rectangle and the pivot splits the leftover. A 200 by
        // 100 sprite in a 100 by 100 element gets height 50 and, with pivot 0.5, moves up by 25.
        if (spriteAspect > rectAspect) {
            const float h = m.area.width / spriteAspect;
            m.area.y += (m.area.height - h) * pivot.y;
            m.area.height = h;
        } else {
            const float w = m.area.height * spriteAspect;
            m.area.x += (m.area.width - w) * pivot.x;
            m.area.width = w;
        }
    }
    if (type == Type::Filled) {
        Filled(mesh, m, col, fillMethod, fillOrigin, fillClockwise, fillAmount_);
        return;
    }
    // Tiled pictures are stretched: the game's art has none.
    mesh.Quad(m.Pos({0, 0}), m.Pos({1, 1}), m.uv0, m.uv1, col);
}

float Image::minWidth() const {
    const auto s = activeSprite();
    return s && type == Type::Sliced ? s->border.x + s->border.z : 0.0f;
}
float Image::minHeight() const {
    const auto s = activeSprite();
    return s && type == Type::Sliced ? s->border.y + s->border.w : 0.0f;
}
float Image::preferredWidth() const {
    const auto s = activeSprite();
    if (!s) return 0;
    // A sliced sprite can stretch, so it asks only for its borders: left 10 and right 12 give 22
    // however wide the sprite is. A tiled one gets 0, because minWidth counts borders for Sliced
    // only.
    return (type == Type::Sliced || type == Type::Tiled) ? minWidth() : s->rect.width;
}
float Image::preferredHeight() const {
    const auto s = activeSprite();
    if (!s) return 0;
    return (type == Type::Sliced || type == Type::Tiled) ? minHeight() : s->rect.height;
}

}  // namespace engine
