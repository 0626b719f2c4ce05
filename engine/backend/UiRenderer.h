#pragma once
// Draws the interface over the 3D picture: the canvases' graphics in UiDrawList order (sprites,
// sliced and filled geometry, raw images, texts from the glyph atlas), with canvas-group alpha
// and mask clipping, then the focus frame (KeyFocus.h), the immediate-mode labels and any open
// message box.
#include <optional>
#include <vector>

#include "engine/backend/GlProgram.h"
#include "engine/backend/GlyphAtlas.h"
#include "engine/backend/TextureCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextGenerator.h"

namespace engine::backend {

class UiRenderer {
  public:
    UiRenderer(TextureCache& textures, GlyphAtlas& atlas);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string* error);
    // Draws into the bound target of `width` x `height` pixels.
    void Render(int width, int height);

    const GlyphAtlas& atlas() const { return atlas_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct State {
        GLuint texture = 0;
        bool coverage = false;  // the texture holds glyph coverage, not colours
        std::optional<Rect> clip;
        bool operator==(const State&) const = default;
    };

    void SetState(const State& s);
    void Flush();
    void Quad(const Vec2& p0, const Vec2& p1, const Color& c);
    // Glyphs of a layout made in local units, placed by `m` (local -> screen pixels); `tint`
    // replaces their colours (a shadow), keeping each glyph's alpha.
    void DrawText(const TextLayout& layout, const Mat4& m, float alpha,
                  const std::optional<Rect>& clip, const Color* tint = nullptr);
    void DrawCanvases();
    // A frame round the button that has the keyboard or controller focus.
    void DrawFocus();
    void DrawLabels();
    void DrawMessageBox();

    TextureCache& textures_;
    GlyphAtlas& atlas_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> batch_;
    State state_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::backend
