#pragma once
// The geometry of one graphic in its element's local units (transform it with the element's
// local-to-world matrix; on a screen canvas world units are screen pixels). Texture coordinates
// have (0, 0) at the bottom-left of the texture, and sprite rectangles are measured from the
// texture's bottom-left corner. Vertex colours are the graphic's own; the canvas groups' alpha
// is applied on top by whoever draws.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t Add(const Vec2& p, const Vec2& uv, const Color& c) {
        vertices.push_back({p, uv, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // An axis-aligned quad from p0 (lower-left) to p1 (upper-right).
    void Quad(const Vec2& p0, const Vec2& p1, const Vec2& uv0, const Vec2& uv1, const Color& c) {
        const uint32_t a = Add(p0, uv0, c);
        const uint32_t b = Add({p0.x, p1.y}, {uv0.x, uv1.y}, c);
        const uint32_t d = Add(p1, uv1, c);
        const uint32_t e = Add({p1.x, p0.y}, {uv1.x, uv0.y}, c);
        Triangle(a, b, d);
        Triangle(d, e, a);
    }
    // Area covered, for tests and culling.
    float Area() const;
};

}  // namespace engine
