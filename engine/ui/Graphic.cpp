/*
 * Works out a graphic's colour, canvas and default rectangle mesh from its own fields and its
 * place in the hierarchy.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float UiMesh::Area() const {
    float a = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 p = vertices[indices[i]].position;
        const Vec2 q = vertices[indices[i + 1]].position;
        const Vec2 r = vertices[indices[i + 2]].position;
        // Half the cross product; the absolute value keeps either winding positive. (0, 0), (4,
        // 0), (0, 3) give 12 / 2 = 6.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->transformAs<RectTransform>() : nullptr;
}

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
    // Without useAlpha the earlier tint alpha is kept.
    tint_ = Color(target.r, target.g, target.b, useAlpha ? target.a : tint_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { tintAlpha_ = alpha; }

// Three alphas multiply: a colour of 0.8, a tint of 0.5 and a tintAlpha_ of 0.5 draw at 0.2.
Color Graphic::drawColor() const {
    return Color(color.r * tint_.r, color.g * tint_.g, color.b * tint_.b,
                 color.a * tint_.a * tintAlpha_);
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    // Without a RectTransform the mesh is left as it came.
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, drawColor());
}

}  // namespace engine
