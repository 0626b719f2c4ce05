#pragma once
// A texture a camera renders into (the shop's and the unlock notice's model previews). It is a
// Texture2D, so an interface image can show it; the window backend draws into it each frame and
// may copy the result back into `rgba` (for screenshots and tests). Headless, it stays blank.
#include <cstdint>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

struct RenderTexture : Texture2D {
    RenderTexture() = default;
    RenderTexture(int w, int h, int depthBits = 24) : depth(depthBits) {
        width = w;
        height = h;
    }

    int depth = 24;  // depth-buffer bits; 0 for none
    int antiAliasing = 1;
    // Counts the frames the backend has drawn into it.
    uint64_t renderedFrames = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

template <>
struct AssetKind<RenderTexture> {
    static constexpr const char* kName = "rendertexture";
};

}  // namespace engine
