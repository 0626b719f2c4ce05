/*
 * Builds a Material from a JSON object, reporting bad values through contexts narrowed to the
 * field. Fields are applied in a fixed order, whatever their order in the JSON: the blend mode
 * sets a whole group of values, which the queue, keywords and tables can then override.
 */
#include "engine/render/AssetJson.h"
#include "engine/render/MaterialBlend.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

using namespace assetjson;

template <class T, class Set>
void ReadTable(const Json& j, const char* key, const FieldContext& ctx, Set set) {
    if (!j.contains(key)) return;
    const FieldContext at = Sub(ctx, key);
    const Json& table = j[key];
    ExpectObject(table, at);
    for (auto it = table.begin(); it != table.end(); ++it) {
        // Each entry gets its own context, so an error points at the entry and not just at the
        // table.
        FieldContext where = Sub(at, it.key());
        T v{};
        FieldCodec<T>::Read(it.value(), v, where);
        set(it.key(), v);
    }
}

}  // namespace

std::shared_ptr<Material> MaterialFromJson(const Json& j, FieldContext& ctx) {
    AllowOnly(j,
              {"name", "shader", "color", "blendMode", "texture", "renderQueue", "keywords", "ints",
               "floats", "colors"},
              ctx);
    auto m = std::make_shared<Material>();
    Optional(j, "name", m->name, ctx);
    Optional(j, "shader", m->shader, ctx);
    Optional(j, "color", m->color, ctx);
    if (j.contains("blendMode")) {
        std::string mode;
        Required(j, "blendMode", mode, ctx);
        const auto parsed = ParseBlendMode(mode);
        if (!parsed)
            Sub(ctx, "blendMode")
                .Fail("expected \"Opaque\", \"Cutout\", \"Fade\" or \"Transparent\"");
        SetBlendMode(*m, *parsed);
    }
    // This has to follow SetBlendMode, which also writes the queue: "Fade" with a renderQueue of
    // 3100 ends at 3100, not 3000.
    Optional(j, "renderQueue", m->renderQueue, ctx);
    if (j.contains("texture")) {
        std::string path;
        Required(j, "texture", path, ctx);
        // An empty path means no texture and is not an error.
        if (!path.empty()) {
            m->mainTexture =
                std::static_pointer_cast<Texture2D>(Resources::LoadKind("texture", path));
            if (!m->mainTexture) Sub(ctx, "texture").Fail("no texture \"" + path + "\"");
        }
    }
    std::vector<std::string> keywords;
    Optional(j, "keywords", keywords, ctx);
    for (const std::string& k : keywords)
        m->EnableKeyword(k);
    ReadTable<int>(j, "ints", ctx, [&m](const std::string& k, int v) { m->SetInt(k, v); });
    ReadTable<float>(j, "floats", ctx, [&m](const std::string& k, float v) { m->SetFloat(k, v); });
    // SetColor routes "_Color" to the main colour, so such an entry here replaces the "color"
    // field read earlier.
    ReadTable<Color>(j, "colors", ctx,
                     [&m](const std::string& k, const Color& v) { m->SetColor(k, v); });
    return m;
}

}  // namespace engine
