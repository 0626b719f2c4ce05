#pragma once
// The one program the scene is drawn with: flat vertex colours times the material's colour and
// texture (or a coverage mask, for the world's texts), an alpha cut-off, one directional light
// plus ambient and up to four point lights, and fog by distance from the camera.
#include <string>

#include "engine/backend/GlProgram.h"

namespace engine::backend {

// Point lights the program takes at the most.
inline constexpr int kMaxPointLights = 4;

// Compiles and links it into `program`; false with the driver's log in `error`.
bool BuildSceneProgram(GlProgram& program, std::string* error);

}  // namespace engine::backend
