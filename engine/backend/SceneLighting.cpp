/*
 * Gathers the lights, ambient light and fog of the scene and writes them to the scene program's
 * uniforms for one camera. Colours are multiplied by their intensity here, so the shader receives
 * ready products. Every uniform is written on each call, because a program keeps its old values
 * and a light that has gone would otherwise go on shining.
 */
#include "engine/backend/SceneLighting.h"

#include "engine/backend/SceneShader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine::backend {
namespace {

// The order of allLights decides which directional light wins; null when there is none.
const Light* SunLight() {
    for (const Light* l : Light::allLights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace

void SetSceneLighting(GlProgram& program, const DrawList& list) {
    const Light* sun = SunLight();
    // Without a sun the direction is still of unit length, and the black colour makes its share
    // zero.
    const Vec3 dir = sun ? glm::normalize(sun->direction()) : Vec3(0, -1, 0);
    const Color lc = sun ? sun->color : Color::Black();
    const float li = sun ? sun->intensity : 0.0f;
    glUniform3f(program.Uniform("uLightDirection"), dir.x, dir.y, dir.z);
    glUniform3f(program.Uniform("uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    const Color amb = RenderSettings::ambientLight();
    const float ai = RenderSettings::ambientIntensity();
    glUniform3f(program.Uniform("uAmbient"), amb.r * ai, amb.g * ai, amb.b * ai);
    // Effects' point lights (spot lights count as point lights here), the first few.
    float pointPos[kMaxPointLights * 3] = {}, pointColor[kMaxPointLights * 3] = {};
    float pointRange[kMaxPointLights] = {};
    int points = 0;
    for (const Light* l : Light::allLights()) {
        // Once the arrays are full, further lights are passed over in list order, not by distance
        // or brightness.
        if (l->type == LightType::Directional || points == kMaxPointLights) continue;
        const Vec3 p = l->transform()->position();
        for (int k = 0; k < 3; ++k)
            pointPos[points * 3 + k] = p[k];
        pointColor[points * 3 + 0] = l->color.r * l->intensity;
        pointColor[points * 3 + 1] = l->color.g * l->intensity;
        pointColor[points * 3 + 2] = l->color.b * l->intensity;
        pointRange[points] = l->range;
        ++points;
    }
    // The shader stops at this count, so the zeroed slots after it have no effect although the
    // arrays are sent whole.
    glUniform1i(program.Uniform("uPointCount"), points);
    glUniform3fv(program.Uniform("uPointPosition[0]"), kMaxPointLights, pointPos);
    glUniform3fv(program.Uniform("uPointColor[0]"), kMaxPointLights, pointColor);
    glUniform1fv(program.Uniform("uPointRange[0]"), kMaxPointLights, pointRange);
    glUniform3f(program.Uniform("uCamera"), list.cameraPosition.x, list.cameraPosition.y,
                list.cameraPosition.z);
    const Color fc = RenderSettings::fogColor();
    // The shader takes 0 as no fog, 1 as linear, 2 as exponential and any other value as squared
    // exponential, so the enum's values must agree with that.
    glUniform1i(program.Uniform("uFogMode"),
                RenderSettings::fog() ? static_cast<int>(RenderSettings::fogMode()) : 0);
    glUniform4f(program.Uniform("uFogColor"), fc.r, fc.g, fc.b, fc.a);
    // Packed as x density, y start and z end; the linear mode reads y and z, the others only x.
    glUniform3f(program.Uniform("uFogParams"), RenderSettings::fogDensity(),
                RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance());
}

}  // namespace engine::backend
