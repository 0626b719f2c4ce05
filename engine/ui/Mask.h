#pragma once
// Clips the element's children, for drawing and for the pointer, to the element's rectangle
// (the shape of its graphic). Its own graphic draws unless showMaskGraphic is off.
#include "engine/core/Component.h"

namespace engine {

class Mask : public ComponentOf<Mask> {
  public:
    bool showMaskGraphic = true;
};

}  // namespace engine
