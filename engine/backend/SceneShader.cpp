/*
 * Holds the GLSL source of the scene program and builds it. The vertex stage passes world
 * positions and normals on, and the fragment stage colours, cuts out, lights and fogs in that
 * order. Uniform names are looked up as strings by the drawing code, so renaming one means
 * changing both sides.
 */
#include "engine/backend/SceneShader.h"

namespace engine::backend {
namespace {

// The attribute locations 0 to 3 must match the vertex layout set up for the meshes. The world
// position is passed on because point lights and fog are measured in world space.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// With uCoverage set, the texture's red channel becomes the alpha of a white texel. A normal of
// zero length counts as fully facing the light, which also avoids dividing by zero. Point light
// fades with the square of the remaining range: at distance 5 of range 10 it is 0.5 * 0.5 = 0.25.
// Linear fog from 10 to 30 keeps half the colour at distance 20. Fog changes only rgb, so alpha
// still blends as before. The light arrays and loop are fixed at 4 and belong with
// kMaxPointLights.
const char* kFragment = R"(#version 330 core
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uCoverage;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform float uCutoff;
uniform vec3 uCamera;
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage != 0) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = uColor * vColor * t;
    if (c.a < uCutoff) discard;
    if (uLit != 0) {
        float len = length(vNormal);
        vec3 n = len > 0.0 ? vNormal / len : vec3(0.0);
        float diffuse = len > 0.0 ? max(dot(n, -uLightDirection), 0.0) : 1.0;
        vec3 light = uAmbient + uLightColor * diffuse;
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPosition[i] - vWorld;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 1e-4), 0.0, 1.0);
            float facing = len > 0.0 ? max(dot(n, toLight / max(d, 1e-4)), 0.0) : 1.0;
            light += uPointColor[i] * fall * fall * facing;
        }
        c.rgb *= light;
    }
    if (uFogMode != 0) {
        float d = distance(vWorld, uCamera);
        float keep = 1.0;
        if (uFogMode == 1) {
            keep = uFogParams.z > uFogParams.y ? (uFogParams.z - d) / (uFogParams.z - uFogParams.y) : 1.0;
        } else if (uFogMode == 2) {
            keep = exp(-uFogParams.x * d);
        } else {
            keep = exp(-(uFogParams.x * d) * (uFogParams.x * d));
        }
        c.rgb = mix(uFogColor.rgb, c.rgb, clamp(keep, 0.0, 1.0));
    }
    fragColor = c;
}
)";

}  // namespace

// Returns the result of Build, which is also given `error` for the reason.
bool BuildSceneProgram(GlProgram& program, std::string* error) {
    return program.Build(kVertex, kFragment, error);
}

}  // namespace engine::backend
