/*
 * Helpers that read JSON settings and report failures with the full path of the field. Each step
 * down into the document makes a child context through Sub, so nested readers need not know where
 * they are. Callers rely on Fail not returning: Require, for one, dereferences its iterator right
 * after the check.
 */
#include "engine/render/AssetJson.h"

#include <fmt/format.h>

#include "engine/core/JsonText.h"

namespace engine::assetjson {

// Works on a copy, so the caller's context is unchanged. "parts[2]" and "size" join to
// "parts[2].size", while a field starting with a bracket is added without a dot.
FieldContext Sub(const FieldContext& ctx, const std::string& field) {
    FieldContext c = ctx;
    c.deferred.clear();
    if (ctx.field.empty())
        c.field = field;
    else
        c.field = ctx.field + (field.starts_with('[') ? "" : ".") + field;
    return c;
}

FieldContext Sub(const FieldContext& ctx, const std::string& field, size_t index) {
    return Sub(ctx, fmt::format("{}[{}]", field, index));
}

void ExpectObject(const Json& j, const FieldContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
}

const Json& Require(const Json& j, const char* key, const FieldContext& ctx) {
    ExpectObject(j, ctx);
    auto it = j.find(key);
    if (it == j.end()) Sub(ctx, key).Fail("missing");
    return *it;
}

// Also fails when `j` is not an object, so callers need no separate check.
void AllowOnly(const Json& j, std::initializer_list<const char*> keys, const FieldContext& ctx) {
    ExpectObject(j, ctx);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == k;
        if (!known) Sub(ctx, it.key()).Fail("unknown setting");
    }
}

// Components not given stay 0: [2, 3] yields (2, 3, 0, 0) and width 2. An empty array or one
// longer than four falls through to the failure at the end.
int ReadValue(const Json& j, Vec4& out, const FieldContext& ctx) {
    out = Vec4(0);
    if (j.is_boolean()) {
        out.x = j.get<bool>() ? 1.0f : 0.0f;
        return 1;
    }
    if (j.is_number()) {
        out.x = j.get<float>();
        return 1;
    }
    if (j.is_string()) {
        Color c;
        FieldContext where = ctx;
        FieldCodec<Color>::Read(j, c, where);
        out = Vec4(c.r, c.g, c.b, c.a);
        return 4;
    }
    if (j.is_array() && !j.empty() && j.size() <= 4) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) ctx.Fail("expected numbers");
            out[static_cast<int>(i)] = j[i].get<float>();
        }
        return static_cast<int>(j.size());
    }
    ctx.Fail("expected a number, 1 to 4 numbers, true/false or a colour");
}

std::string Locate(const std::string& path, const std::string& folder) {
    std::string file = Resources::Locate(path, {".json"});
    // rfind from position 0 tests for a prefix, so a path already under `folder` is not searched
    // with the folder doubled. The result is empty when neither place has the file.
    if (file.empty() && !folder.empty() && path.rfind(folder + "/", 0) != 0)
        file = Resources::Locate(folder + "/" + path, {".json"});
    return file;
}

Json ParseFile(const std::string& text, const FieldContext& ctx) {
    Json doc;
    std::string error;
    if (JsonText::Parse(text, doc, error)) return doc;
    // A syntax error concerns the whole text, so the field name is removed from the message.
    FieldContext where = ctx;
    where.field.clear();
    where.Fail(error);
}

}  // namespace engine::assetjson
