#pragma once
// Blend settings of the standard shader, kept in a material's integer properties "_SrcBlend",
// "_DstBlend" and "_ZWrite", its keywords and its render queue, so the backend and game code
// read and write them the same way. Blend factors use the usual numbering: 0 zero, 1 one,
// 5 source alpha, 10 one minus source alpha.
#include <optional>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// Switches `m` to a mode: blend factors, depth writes, alpha keywords and queue.
void SetBlendMode(Material& m, BlendMode mode);
// "Opaque", "Cutout", "Fade" or "Transparent".
std::optional<BlendMode> ParseBlendMode(std::string_view name);

// What the backend needs to draw a material.
struct BlendState {
    int srcBlend = 1;
    int dstBlend = 0;
    bool zWrite = true;
    bool alphaTest = false;
    int queue = 2000;
    bool transparent() const { return queue >= 2500; }
};
BlendState ReadBlendState(const Material& m);

inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueTransparent = 3000;

}  // namespace engine
