#pragma once
// The render module's assets, made from small JSON descriptions under assets/ (no binary art):
//
//   kind "mesh"      "primitive/box", "primitive/cube", "primitive/cylinder<N>",
//                    "primitive/prism<N>", "primitive/cone<N>", "primitive/sphere<N>" (N
//                    subdivisions), "primitive/plane", "primitive/quad"; or a composite file
//                    meshes/<name>.json: {"parts": [part...]} where a part is
//                      {"primitive": "box"|"cylinder"|"prism"|"cone"|"sphere"|"plane"|"quad"|
//                                    "ringSegment", ...its sizes (see MeshFromJson),
//                       or "mesh": "meshes/other",
//                       "position", "rotation" (Euler degrees), "scale", "color",
//                       "repeat": {"count": n, "position": [...], "rotation": [...]},
//                       "submesh": true (starts the next material's part)}
//   kind "material"  materials/<name>.json: {"color", "shader", "blendMode" ("Opaque", "Cutout",
//                    "Fade", "Transparent"), "texture" (a sprite path), "renderQueue",
//                    "keywords": [...], "ints": {...}, "floats": {...}, "colors": {...}}
//   kind "sprite"    sprites/<name>.json: {"width", "height", "background", "border" [left,
//   kind "texture"   bottom, right, top], "pivot" [x, y], "shapes": [shape...]}, drawn by
//                    SpriteCanvas (see SpriteFromJson); "texture" gives the sprite's picture, or
//                    a render texture for paths under "rendertexture/".
//   kind "rendertexture"  a JSON file {"width", "height", "depth"}, or a path ending in
//                    "<W>x<H>" ("rendertexture/preview/512x512"): the same path, the same texture.
//   kind "animation" animations/<name>.json, an AnimationClip.
//   kind "animator"  animations/<name>.json, an AnimatorController.
//
// A path is looked up as given and then under the kind's folder ("gun" finds meshes/gun.json).
// A bad file logs one error naming the file and the field, and its loader answers null.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

// Registers the loaders of every kind above with Resources.
void InstallRenderAssetLoaders();

// A primitive by its short name ("box", "cylinder8"); null with `error` set when unknown.
MeshPtr PrimitiveByName(const std::string& name, std::string& error);

// Parsers of the formats above; failures go through ctx.
MeshPtr MeshFromJson(const Json& j, FieldContext& ctx);
std::shared_ptr<Material> MaterialFromJson(const Json& j, FieldContext& ctx);
std::shared_ptr<Sprite> SpriteFromJson(const Json& j, FieldContext& ctx);

}  // namespace engine
