/*
 * Turns a rendering mode into the blend factors, depth writing, shader keywords and queue of a
 * material, all taken from one table row.
 */
#include "game/framework/RenderUtil.h"

#include <iterator>

#include "engine/render/Material.h"

namespace Script::Utils {
namespace {

// Blend factors in the engine's numbering: 0 zero, 1 one, 5 source alpha, 10 one minus source
// alpha.
struct ModeSetup {
    int srcBlend, dstBlend, zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    int renderQueue;  // -1: the shader's own
};

// The mode's number is the row index, so the rows must stay in the order of the enum. With a
// source alpha of 0.25, Fade mixes 0.25 of the source with 0.75 of what is behind it, while
// Transparent adds the source unscaled to that same 0.75.
constexpr ModeSetup kSetups[] = {
    {1, 0, 1, false, false, false, -1},    // Opaque
    {1, 0, 1, true, false, false, 2450},   // Cutout
    {5, 10, 0, false, true, false, 3000},  // Fade
    {1, 10, 0, false, false, true, 3000},  // Transparent
};

void SetKeyword(engine::Material& m, const char* keyword, bool on) {
    if (on)
        m.EnableKeyword(keyword);
    else
        m.DisableKeyword(keyword);
}

}  // namespace

void RenderUtil::SetMaterialRenderingMode(engine::Material& material, RenderingMode renderingMode) {
    const auto index = static_cast<int32_t>(renderingMode);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kSetups))) return;
    const ModeSetup& m = kSetups[index];
    material.SetInt("_SrcBlend", m.srcBlend);
    material.SetInt("_DstBlend", m.dstBlend);
    material.SetInt("_ZWrite", m.zWrite);
    // Keywords are switched off as well as on, so none stays behind from the mode the material had
    // before.
    SetKeyword(material, "_ALPHATEST_ON", m.alphaTest);
    SetKeyword(material, "_ALPHABLEND_ON", m.alphaBlend);
    SetKeyword(material, "_ALPHAPREMULTIPLY_ON", m.alphaPremultiply);
    material.renderQueue = m.renderQueue;
}

}  // namespace Script::Utils
