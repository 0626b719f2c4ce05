#pragma once
// A text's shadow or outline: the text drawn once more (shadow) or four times round (outline) in
// the effect colour behind itself, so a light text stays readable on a light background.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Shadow : public ComponentOf<Shadow> {
  public:
    Color effectColor = Color(0, 0, 0, 0.5f);
    // Offset in the text's own units (x right, y up); an outline uses it on both axes.
    Vec2 effectDistance = Vec2(2, -2);
    bool outline = false;

    // The offsets the text is drawn at behind itself: one for a shadow, four for an outline.
    int Offsets(Vec2 out[4]) const;
};

}  // namespace engine
