#pragma once
// Switches a material of the standard shader between its four blend setups.
#include <cstdint>

namespace engine {
class Material;
}

namespace Script::Utils {

class RenderUtil {
  public:
    enum class RenderingMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    // A value outside the four modes leaves the material as it is.
    static void SetMaterialRenderingMode(engine::Material& material, RenderingMode renderingMode);
};

}  // namespace Script::Utils
