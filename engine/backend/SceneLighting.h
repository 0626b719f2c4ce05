#pragma once
// The scene program's light and fog for one camera: the first directional light as the sun, the
// ambient light, the effects' point lights and the fog of the render settings.
#include "engine/backend/GlProgram.h"
#include "engine/render/DrawList.h"

namespace engine::backend {

// Sets them on `program`, which is in use.
void SetSceneLighting(GlProgram& program, const DrawList& list);

}  // namespace engine::backend
