#pragma once
// Scene-wide lighting and fog. Scene files set them through Read(); engine resets restore the
// defaults.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

struct FieldContext;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
  public:
    static Color ambientLight();
    static void setAmbientLight(const Color& c);
    static float ambientIntensity();
    static void setAmbientIntensity(float v);

    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(const Color& c);
    static FogMode fogMode();
    static void setFogMode(FogMode m);
    static float fogDensity();
    static void setFogDensity(float d);
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);

    // How much of a colour fog replaces at `distance` from the camera (0 without fog).
    static float FogFactor(float distance);

    // Reads {"ambientLight", "ambientIntensity", "fog", "fogColor", "fogMode" ("Linear",
    // "Exponential", "ExponentialSquared"), "fogDensity", "fogStartDistance", "fogEndDistance"};
    // a bad value fails through ctx with the field named.
    static void Read(const nlohmann::json& j, FieldContext& ctx);
    static void Reset();
};

}  // namespace engine
