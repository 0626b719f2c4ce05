/*
 * Checks that text mixing Latin and Chinese takes each character from a face that has it, and what
 * is drawn and logged when no Chinese font can be loaded. Layout, measuring, kerning and
 * emboldening are compared at the same font size so that they agree with each other. The second
 * test swaps the static candidate list of FontFallback to force the failure and then the recovery.
 */
#include "engine/ui/FontFallback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class FontFallbackTest : public test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both
        // faces without checking them again.
        font = Font::Default();
        ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
        ASSERT_NE(FontFallback::Face(), nullptr)
            << "a Chinese font is needed: bash scripts/install-deps.sh installs one";
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontFallbackTest, AMixedLineTakesEachCharacterFromAFaceThatHasIt) {
    const FontFace* latin = font->face(FontStyle::Bold);
    const FontFace* chinese = FontFallback::Face();
    Text* t =
        test::UiTest::Box("t", root(), {0, 0}, {1000, 200})->gameObject()->AddComponent<Text>();
    t->text = "第12关 Boss 攻击+3";
    t->fontSize = 48;
    t->fontStyle = FontStyle::Bold;
    const TextLayout layout = t->Layout();
    // Nine ASCII characters, the two spaces among them, and five Chinese ones.
    ASSERT_EQ(layout.glyphs.size(), 14u);
    float advances = 0;
    for (const PlacedGlyph& g : layout.glyphs) {
        // Digits, spaces and the plus sign count as ASCII too, so they come from the bold Latin
        // face.
        const bool ascii = g.codepoint < 0x80;
        EXPECT_EQ(g.face, ascii ? latin : chinese) << static_cast<uint32_t>(g.codepoint);
        // Glyph 0 is the font's picture for a missing character.
        EXPECT_NE(g.glyph, 0) << "a box for U+" << std::hex << static_cast<uint32_t>(g.codepoint);
        EXPECT_TRUE(font->HasGlyph(g.codepoint, FontStyle::Bold));
        EXPECT_EQ(g.embolden, !ascii) << "the fallback face has no bold of its own";
        advances += g.advance;
    }
    // Measuring agrees with the layout the window draws, with no kerning across faces.
    EXPECT_NEAR(font->MeasureLine(std::string_view(t->text), 48, FontStyle::Bold),
                layout.lines[0].width, 0.01f);
    EXPECT_NEAR(layout.lines[0].width, advances, 3.0f);  // only Latin pairs kern
    EXPECT_FLOAT_EQ(font->Kerning(U'关', U'B', 48), 0.0f);
    // A Chinese character is about a square of the font size.
    EXPECT_NEAR(font->Advance(U'关', 48), 48.0f, 8.0f);
    // Its bold is drawn heavier: the same picture widened, with more ink.
    const GlyphBitmap plain = chinese->Rasterize(chinese->GlyphIndex(U'关'), 48);
    // At size 48 the emboldening adds 2 pixels of width and no height.
    const GlyphBitmap bold = FontFace::Emboldened(plain, FontFace::EmboldenPixels(48));
    EXPECT_EQ(bold.width, plain.width + 2);
    EXPECT_EQ(bold.height, plain.height);
    // Sums the coverage of all pixels, a measure of how heavy the glyph looks.
    auto ink = [](const GlyphBitmap& b) {
        long sum = 0;
        for (uint8_t a : b.alpha)
            sum += a;
        return sum;
    };
    EXPECT_GT(ink(bold), ink(plain) * 5 / 4);
    // The line is as tall as the taller face's metrics.
    EXPECT_GE(layout.lines[0].height + 1e-3f, font->LineHeight(48, FontStyle::Bold));
}

TEST_F(FontFallbackTest, WithoutAChineseFontItSaysSoOnceAndDrawsBoxesInTheLatinFont) {
    const std::string notAFont = h.dataFolder() + "/broken.ttc";
    std::filesystem::create_directories(h.dataFolder());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is tried as a font.
    std::ofstream(notAFont) << "not a font";
    // Must be read before the candidates change, since Face() then no longer leads to this font.
    const std::string systemFile = FontFallback::Face()->path();
    FontFallback::SetCandidates({"/nonexistent/cjk.ttc", notAFont});
    EXPECT_EQ(font->FaceFor(U'中'), font->face(FontStyle::Normal));
    EXPECT_FALSE(font->HasGlyph(U'中'));
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_GT(font->MeasureLine(std::string_view("中文"), 40), 10.0f);  // boxes take room
    // A second missing character, to show that the failure is not logged again.
    font->FaceFor(U'文');
    const auto errors = h.log().Texts(LogLevel::Error);
    // The missing path has no error of its own. Only the unreadable file and the final summary are
    // logged.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Not a font file: " + notAFont);
    EXPECT_EQ(errors[1], "No font for Chinese text (looked for /nonexistent/cjk.ttc, " + notAFont +
                             "); Chinese characters show as boxes. Install fonts-wqy-microhei.");

    // The next candidate that is a font is taken.
    FontFallback::SetCandidates({notAFont, systemFile});
    EXPECT_TRUE(font->HasGlyph(U'中'));
    EXPECT_EQ(FontFallback::Face()->path(), systemFile);
}

}  // namespace
