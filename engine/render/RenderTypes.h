#pragma once
// Registers the render module's components and their settable fields with TypeRegistry (scene
// and prefab files name them), and the properties animation tracks may drive on them.
//   MeshFilter           mesh | sharedMesh
//   MeshRenderer, SkinnedMeshRenderer (+ mesh | sharedMesh), LineRenderer, TrailRenderer:
//                        materials | sharedMaterials (list of material paths),
//                        material | sharedMaterial, castShadows, receiveShadows, sortingOrder
//   Camera               fieldOfView, nearClipPlane, farClipPlane, orthographic,
//                        orthographicSize, clearFlags ("Skybox", "SolidColor", "Depth",
//                        "Nothing"), backgroundColor, depth, cullingMask, targetTexture,
//                        rect [x, y, w, h]
//   Light                type ("Spot", "Directional", "Point"), color, intensity, range,
//                        spotAngle, shadows ("None", "Hard", "Soft"), cullingMask
//   ParticleSystem       every public setting under its own name; ranges as a number or
//                        [min, max]; startColor as a colour or [colour, colour]; bursts as
//                        [{"time", "count" (n or [min, max]), "cycles", "interval"}];
//                        colorOverLifetime as [colour, colour] or [{"time", "color"}];
//                        sizeOverLifetime as [a, b] or [[time, value], ...]; enums by name
//   LineRenderer         positions, useWorldSpace, loop, startWidth, endWidth, startColor,
//                        endColor
//   TrailRenderer        time, minVertexDistance, startWidth, endWidth, startColor, endColor,
//                        emitting, autodestruct
//   Animator             controller (an "animator" asset), clips (list of "animation" assets,
//                        one state each), defaultState, speed, updateMode ("Normal",
//                        "UnscaledTime")
// Enumerations also accept their numbers.
namespace engine {

void RegisterRenderTypes();
// Registers the loaders of the render module's asset kinds (see RenderAssets.h).
void InstallRenderAssetLoaders();

}  // namespace engine
