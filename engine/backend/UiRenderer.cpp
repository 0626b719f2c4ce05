/*
 * Turns the interface into screen-pixel triangles, queued in batch_ and sent in as few draws as
 * their order allows. Render sets up blending and the shader, then runs the canvas, focus, label
 * and message box passes, so later ones cover earlier ones. The passes choose texture, coverage
 * mode and clip through SetState, then append vertices; a change of state flushes what was queued
 * under the old one. The glyph atlas also flushes the batch, through a hook, before it clears
 * itself. Init must succeed before Render.
 */
#include "engine/backend/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/MessageBoxView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine::backend {
namespace {

// Positions arrive in pixels from the bottom-left corner: on a 1080-wide screen x = 0, 540 and
// 1080 become -1, 0 and 1.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage != 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

Vec2 Apply(const Mat4& m, Vec2 p) {
    const Vec4 w = m * Vec4(p.x, p.y, 0, 1);
    return {w.x, w.y};
}

constexpr float kLabelSize = 16.0f;

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, GlyphAtlas& atlas)
    : textures_(textures), atlas_(atlas) {
    // Queued glyph vertices hold atlas coordinates, so they must be drawn before the atlas wipes
    // the pictures they point at.
    atlas_.SetBeforeClear([this] { Flush(); });
}

UiRenderer::~UiRenderer() {
    // The hook captures this, and the atlas is only borrowed, so it must not keep a callback into
    // a destroyed renderer.
    atlas_.SetBeforeClear({});
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::Init(std::string* error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    // The offsets follow Vertex: position at byte 0, uv at 8, colour at 16, 32 bytes in all; a
    // change to that struct has to be repeated here.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::Render(int width, int height) {
    width_ = width;
    height_ = height;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour blends over; alpha accumulates coverage, so a picture read back stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    state_ = State{};
    batch_.clear();

    DrawCanvases();
    DrawFocus();
    DrawLabels();
    DrawMessageBox();
    Flush();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Call this before queueing vertices, not after: the batch is drawn with the state in force when
// it is flushed. An equal state keeps the batch growing, so neighbours sharing texture, mode and
// clip go out in one draw.
void UiRenderer::SetState(const State& s) {
    if (s == state_) return;
    Flush();
    state_ = s;
}

// Binds the texture and scissor anew for each draw, because an upload in TextureCache::Get may
// have bound another texture while the batch was filling.
void UiRenderer::Flush() {
    if (batch_.empty()) return;
    if (state_.clip) {
        const Rect& c = *state_.clip;
        // Rounds outwards so partly covered edge pixels stay: x = 10.4 with width 20.3 gives 10 to
        // 31, a scissor 21 wide. A negative size becomes 0, as glScissor rejects negative ones.
        const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        const int x1 = static_cast<int>(std::ceil(c.x + c.width));
        const int y1 = static_cast<int>(std::ceil(c.y + c.height));
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, state_.texture ? state_.texture : textures_.white());
    glUniform1i(program_.Uniform("uCoverage"), state_.coverage ? 1 : 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                 batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

void UiRenderer::Quad(const Vec2& p0, const Vec2& p1, const Color& c) {
    const Vertex a{p0.x, p0.y, 0, 0, c.r, c.g, c.b, c.a};
    const Vertex b{p0.x, p1.y, 0, 1, c.r, c.g, c.b, c.a};
    const Vertex d{p1.x, p1.y, 1, 1, c.r, c.g, c.b, c.a};
    const Vertex e{p1.x, p0.y, 1, 0, c.r, c.g, c.b, c.a};
    batch_.insert(batch_.end(), {a, b, d, d, e, a});
}

void UiRenderer::DrawFocus() {
    const std::optional<Rect> r = focus::FocusFrame();
    if (!r) return;
    SetState(State{});
    // A yellow frame on a dark one, so it shows on light and dark buttons alike; it grows with
    // the picture (3 and 2 units of a third of a pixel at 1080 across, never under a pixel).
    const float unit = std::max(1.0f, static_cast<float>(width_) / 360.0f);
    // Four bars laid inwards from a rectangle that is `outset` larger on each side; they overlap
    // at the corners, which does not show because both colours are opaque.
    auto frame = [this, &r](float outset, float thick, const Color& c) {
        const Vec2 lo(r->x - outset, r->y - outset);
        const Vec2 hi(r->x + r->width + outset, r->y + r->height + outset);
        Quad(lo, Vec2(hi.x, lo.y + thick), c);
        Quad(Vec2(lo.x, hi.y - thick), hi, c);
        Quad(lo, Vec2(lo.x + thick, hi.y), c);
        Quad(Vec2(hi.x - thick, lo.y), hi, c);
    };
    // At 1080 across the unit is 3: the dark frame covers 12 to 3 pixels outside the button and
    // the yellow one 9 to 3, so a 3-pixel dark rim stays visible. The yellow must come second.
    frame(4 * unit, 3 * unit, Color(0.05f, 0.05f, 0.1f, 1));
    frame(3 * unit, 2 * unit, Color(1, 0.85f, 0.1f, 1));
}

void UiRenderer::DrawText(const TextLayout& layout, const Mat4& m, float alpha,
                          const std::optional<Rect>& clip, const Color* tint) {
    // Rasterise at the size the glyphs cover on screen, so text is sharp at any canvas scale.
    const float scale = std::max(1e-4f, glm::length(Vec3(m[0])));
    // A glyph that fills the atlas flushes the batch first (the hook set at construction), so
    // what is queued always points at pictures that are still there.
    SetState(State{atlas_.texture(), true, clip});
    for (const PlacedGlyph& pg : layout.glyphs) {
        if (!pg.face) continue;
        const AtlasGlyph& g = atlas_.Get(*pg.face, pg.glyph, pg.size * scale, pg.embolden);
        if (g.width <= 0 || g.height <= 0) continue;
        // Atlas pixels -> local units, corrected for the rasterised size's rounding.
        const float k = pg.size * scale / g.pixelSize / scale;
        // Size 20 at scale 1.5 asks the atlas for 30 pixels; if it made 30, k is 20 / 30 and a
        // glyph 15 atlas pixels wide spans 10 local units, 15 on screen. yoff counts downwards
        // while local y grows upwards, hence the subtraction.
        const float left = pg.origin.x + g.xoff * k;
        const float top = pg.origin.y - g.yoff * k;
        const float right = left + g.width * k;
        const float bottom = top - g.height * k;
        // A tint brings its own colour and alpha but is still scaled by the glyph's alpha: tint
        // 0.5, glyph 0.8 and element 0.5 give 0.2.
        Color c = tint ? Color(tint->r, tint->g, tint->b, tint->a * pg.color.a) : pg.color;
        c.a *= alpha;
        const Vec2 p00 = Apply(m, {left, bottom}), p01 = Apply(m, {left, top});
        const Vec2 p11 = Apply(m, {right, top}), p10 = Apply(m, {right, bottom});
        const Vertex a{p00.x, p00.y, g.u0, g.v1, c.r, c.g, c.b, c.a};
        const Vertex b{p01.x, p01.y, g.u0, g.v0, c.r, c.g, c.b, c.a};
        const Vertex d{p11.x, p11.y, g.u1, g.v0, c.r, c.g, c.b, c.a};
        const Vertex e{p10.x, p10.y, g.u1, g.v1, c.r, c.g, c.b, c.a};
        batch_.insert(batch_.end(), {a, b, d, d, e, a});
    }
}

void UiRenderer::DrawCanvases() {
    UiMesh mesh;
    for (const UiDrawItem& item : UiDrawList::Collect(false)) {
        if (!item.visible || !item.graphic || item.alpha <= 0.0f) continue;
        const Graphic& g = *item.graphic;
        const RectTransform* rt = g.rectTransform();
        if (!rt) continue;
        // Nothing may have read a freshly instantiated element's place yet (a prefab copied
        // under a stretched parent still has the local position of its zero-sized original).
        rt->SyncChain();
        const Mat4 m = rt->localToWorldMatrix();
        const std::optional<Rect> clip =
            item.clipped ? std::optional<Rect>(item.clip) : std::optional<Rect>();
        if (const auto* text = dynamic_cast<const Text*>(&g)) {
            if (text->text.empty()) continue;
            const TextLayout layout = text->Layout();
            const Shadow* shadow = text->gameObject()->GetComponent<Shadow>();
            if (shadow && shadow->enabled()) {
                // Shadow copies go first so the text lies over them. The offset is multiplied in
                // on the right of m, which makes it a distance in local units that scales and
                // turns with the element.
                Vec2 offsets[4];
                const int n = shadow->Offsets(offsets);
                for (int i = 0; i < n; ++i)
                    DrawText(layout, m * glm::translate(Mat4(1.0f), Vec3(offsets[i], 0)),
                             item.alpha, clip, &shadow->effectColor);
            }
            DrawText(layout, m, item.alpha, clip);
            continue;
        }
        mesh.Clear();
        g.PopulateMesh(mesh);
        if (mesh.indices.empty()) continue;
        SetState(State{textures_.Get(g.mainTexture()), false, clip});
        for (uint32_t idx : mesh.indices) {
            if (idx >= mesh.vertices.size()) continue;
            const UiVertex& v = mesh.vertices[idx];
            const Vec2 p = Apply(m, v.position);
            batch_.push_back(Vertex{p.x, p.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b,
                                    v.color.a * item.alpha});
        }
        // A bad index drops a corner; keep whole triangles only.
        batch_.resize(batch_.size() - batch_.size() % 3);
    }
}

void UiRenderer::DrawLabels() {
    const auto& labels = GUI::lastFrameLabels();
    if (labels.empty()) return;
    auto font = Font::Default();
    if (!font) return;
    TextSettings ts;
    ts.font = font;
    ts.fontSize = kLabelSize;
    ts.richText = true;
    for (const GuiLabel& l : labels) {
        // Labels are placed from the top-left corner.
        const Rect r{l.rect.x, height_ - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
        // A label at y = 100, 40 high, on a 1920-pixel screen gets its bottom edge at 1780. It is
        // drawn twice: a fainter copy one pixel right and down, then the full one on top, for
        // contrast with the picture behind. The rectangles are already in pixels, hence the
        // identity matrix.
        ts.color = Color::Black();
        DrawText(TextGenerator::Generate(l.text, ts, Rect{r.x + 1, r.y - 1, r.width, r.height}),
                 Mat4(1.0f), 0.6f, std::nullopt);
        ts.color = Color::White();
        DrawText(TextGenerator::Generate(l.text, ts, r), Mat4(1.0f), 1.0f, std::nullopt);
    }
}

void UiRenderer::DrawMessageBox() {
    const auto& open = MessageBox::open();
    if (open.empty()) return;
    auto font = Font::Default();
    // Only the last box in the list is laid out and drawn; earlier ones are left hidden.
    const MessageBoxView v = MessageBoxView::Layout(open.back(), width_, height_);
    SetState(State{textures_.white(), false, std::nullopt});
    Quad({0, 0}, {static_cast<float>(width_), static_cast<float>(height_)}, Color(0, 0, 0, 0.55f));
    const Rect& p = v.panel;
    Quad({p.x, p.y}, {p.x + p.width, p.y + p.height}, Color(0.96f, 0.96f, 0.97f, 1));
    const Rect& b = v.button;
    Quad({b.x, b.y}, {b.x + b.width, b.y + b.height}, Color(0.16f, 0.45f, 0.85f, 1));
    if (!font) return;
    // One settings object serves the three texts: wrapping, truncation and centring hold for all,
    // while size, style and colour are set anew where they differ, so the button keeps the
    // message's normal style. Rich text is off, so markup in a title or message is not
    // interpreted.
    TextSettings ts;
    ts.font = font;
    ts.richText = false;
    ts.wrap = true;
    ts.truncate = true;
    ts.alignment = TextAnchor::MiddleCenter;
    ts.fontStyle = FontStyle::Bold;
    ts.fontSize = v.titleSize;
    ts.color = Color(0.1f, 0.1f, 0.12f, 1);
    DrawText(TextGenerator::Generate(open.back().title, ts, v.title), Mat4(1.0f), 1.0f,
             std::nullopt);
    ts.fontStyle = FontStyle::Normal;
    ts.fontSize = v.messageSize;
    ts.color = Color(0.2f, 0.2f, 0.22f, 1);
    DrawText(TextGenerator::Generate(open.back().message, ts, v.message), Mat4(1.0f), 1.0f,
             std::nullopt);
    ts.fontSize = v.buttonTextSize;
    ts.color = Color::White();
    DrawText(TextGenerator::Generate("OK", ts, v.button), Mat4(1.0f), 1.0f, std::nullopt);
}

}  // namespace engine::backend
