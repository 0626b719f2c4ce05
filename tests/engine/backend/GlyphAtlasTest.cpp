// The glyph atlas stays one texture of fixed size however many Chinese glyphs are shown; when a
// text fills it midway, what was queued before is still drawn from its own pictures.
#include <gtest/gtest.h>

#include <cstring>

#include "WindowFixture.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

using namespace engine;
using engine::test::Picture;
using engine::test::WindowTest;

namespace {

TEST_F(WindowTest, TextQueuedBeforeTheAtlasStartsOverKeepsItsGlyphs) {
    ASSERT_NE(FontFallback::Face(), nullptr) << "a Chinese font is needed";
    RectTransform* canvas = AddCanvas();
    auto* first = Element("first", canvas, {0, 260}, {180, 50})->gameObject()->AddComponent<Text>();
    first->text = "Hello 你好";
    first->fontSize = 30;
    first->color = Color::White();
    const Picture alone = Draw();
    ASSERT_GT(alone.Share(0, 260, 180, 50, [](int r, int, int) { return r > 200; }), 0.02);

    // Drawn next in the same batch, off the picture: more large glyphs than the atlas holds.
    auto* flood =
        Element("flood", canvas, {1000, 0}, {100, 100})->gameObject()->AddComponent<Text>();
    std::u32string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c)
        many.push_back(c);
    flood->text = utf8::Encode(many);
    flood->fontSize = 160;
    flood->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    flood->verticalOverflow = Text::VerticalWrapMode::Overflow;
    const Picture both = Draw();

    int differing = 0;
    for (int y = 260; y < 310; ++y)
        for (int x = 0; x < 180; ++x)
            differing += std::memcmp(alone.At(x, y), both.At(x, y), 3) != 0;
    EXPECT_EQ(differing, 0) << "the first text was drawn from glyphs the flood overwrote";
}

}  // namespace
