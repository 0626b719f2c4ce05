#pragma once
// A light of the flat-shaded scene: usually one directional sun, sometimes point lights for
// effects. Directional lights shine along their object's +Z.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public ComponentOf<Light> {
  public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot lights, world units
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;

    // Enabled, active lights in enabling order.
    static std::vector<Light*> allLights();
    // The direction the light travels (directional and spot lights).
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
