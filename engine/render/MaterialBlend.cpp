/*
 * Stores a blend mode in a material and reads the drawing state back from it. Both sides share the
 * same property and keyword names, so a change to one needs the same change to the other.
 */
#include "engine/render/MaterialBlend.h"

namespace engine {

void SetBlendMode(Material& m, BlendMode mode) {
    struct Row {
        int src, dst, zwrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    // Indexed by the value of BlendMode, so the rows must stay in enum order.
    static constexpr Row kRows[] = {
        {1, 0, 1, false, false, false, -1},
        {1, 0, 1, true, false, false, kQueueAlphaTest},
        {5, 10, 0, false, true, false, kQueueTransparent},
        {1, 10, 0, false, false, true, kQueueTransparent},
    };
    const int i = static_cast<int>(mode);
    if (i < 0 || i > 3) return;
    const Row& r = kRows[i];
    m.SetInt("_SrcBlend", r.src);
    m.SetInt("_DstBlend", r.dst);
    m.SetInt("_ZWrite", r.zwrite);
    // Keywords that are off get removed, so going from Fade to Cutout leaves no "_ALPHABLEND_ON"
    // behind.
    auto keyword = [&m](const char* k, bool on) {
        if (on)
            m.EnableKeyword(k);
        else
            m.DisableKeyword(k);
    };
    keyword("_ALPHATEST_ON", r.alphaTest);
    keyword("_ALPHABLEND_ON", r.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", r.premultiply);
    m.renderQueue = r.queue;
}

std::optional<BlendMode> ParseBlendMode(std::string_view name) {
    if (name == "Opaque") return BlendMode::Opaque;
    if (name == "Cutout") return BlendMode::Cutout;
    if (name == "Fade") return BlendMode::Fade;
    if (name == "Transparent") return BlendMode::Transparent;
    return std::nullopt;
}

BlendState ReadBlendState(const Material& m) {
    BlendState s;
    // GetInt returns 0 for a missing property, which would turn the default source factor of 1
    // into 0, so presence is tested first.
    if (m.HasProperty("_SrcBlend")) s.srcBlend = m.GetInt("_SrcBlend");
    if (m.HasProperty("_DstBlend")) s.dstBlend = m.GetInt("_DstBlend");
    if (m.HasProperty("_ZWrite")) s.zWrite = m.GetInt("_ZWrite") != 0;
    s.alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    // A negative queue is resolved here: 2450 with alpha testing, else 2000.
    if (m.renderQueue >= 0)
        s.queue = m.renderQueue;
    else
        s.queue = s.alphaTest ? kQueueAlphaTest : kQueueGeometry;
    return s;
}

}  // namespace engine
