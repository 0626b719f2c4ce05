#pragma once
// Small readers for the render module's asset files. Every failure goes through a FieldContext,
// so the message names the file and the field ("meshes/gun.json: field "parts[2].size": ...").
#include <initializer_list>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine::assetjson {

// The context for a field below the current one: "tracks[1]" then "keys".
FieldContext Sub(const FieldContext& ctx, const std::string& field);
FieldContext Sub(const FieldContext& ctx, const std::string& field, size_t index);

// The member `key` of an object; fails when `j` is no object or the member is missing.
const Json& Require(const Json& j, const char* key, const FieldContext& ctx);
// Fails unless `j` is an object.
void ExpectObject(const Json& j, const FieldContext& ctx);

// Fails on a member not in `keys`, so a misspelt setting is reported instead of ignored.
void AllowOnly(const Json& j, std::initializer_list<const char*> keys, const FieldContext& ctx);

// Reads `key` into `out` when present, with the engine's field codecs.
template <class T>
bool Optional(const Json& j, const char* key, T& out, const FieldContext& ctx) {
    if (!j.is_object() || !j.contains(key)) return false;
    FieldContext where = Sub(ctx, key);
    FieldCodec<T>::Read(j[key], out, where);
    return true;
}
template <class T>
void Required(const Json& j, const char* key, T& out, const FieldContext& ctx) {
    const Json& v = Require(j, key, ctx);
    FieldContext where = Sub(ctx, key);
    FieldCodec<T>::Read(v, out, where);
}

// A keyframe value: a number, an array of 1 to 4 numbers, a bool or a colour string. Returns its
// width (colours are 4 wide).
int ReadValue(const Json& j, Vec4& out, const FieldContext& ctx);

// The file of an asset path: as given, then under `folder` ("gun" -> "meshes/gun.json").
std::string Locate(const std::string& path, const std::string& folder);

// Reads a whole asset file as JSON; fails with the parser's message.
Json ParseFile(const std::string& text, const FieldContext& ctx);

}  // namespace engine::assetjson
