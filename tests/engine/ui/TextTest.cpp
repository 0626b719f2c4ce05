/*
 * Covers text from markup to placed glyphs: parsing colour and style tags, measuring with the
 * font, breaking lines, aligning them, dropping or shrinking what does not fit, and rasterizing a
 * glyph. Most expectations come from the font itself, by measuring a word and then sizing the
 * rectangle from the result, so they don't depend on hard-coded widths. Layouts and preferred
 * sizes are read straight after the fields are set, without stepping the harness. A line is as
 * high as the font size, so at size 40 heights come out as multiples of 40.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

using namespace engine;
using engine::test::UiTest;

namespace {

class TextTest : public UiTest {
  protected:
    // The default box is wide enough to keep the short strings used with it on one line.
    Text* MakeText(const std::string& s, int size, Vec2 box = {1000, 500}) {
        Text* t = Box("text", root(), {0, 0}, box)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
};

// The show watcher hears of a text each time it starts to show (made under a shown parent, or its
// parent shown), and never of one that stays hidden.
TEST_F(TextTest, TheShowWatcherHearsOfATextAsItStartsToShow) {
    // Being static, the list can be used by the watcher lambda without a capture. It also outlives
    // the test, so it is emptied first in case the test runs again in the same process.
    static std::vector<std::string> heard;
    heard.clear();
    Text::SetShowWatcher([](Text& t) { heard.push_back(t.gameObject()->name()); });
    // The watcher is global to Text. Resetting it from a destructor removes it however the test
    // ends, so that texts made by later tests don't reach it.
    struct Unwatch {
        ~Unwatch() { Text::SetShowWatcher(nullptr); }
    } unwatch;
    Box("shown", root(), {0, 0}, {100, 40})->gameObject()->AddComponent<Text>();
    GameObject* panel = Box("panel", root(), {0, 0}, {100, 100})->gameObject();
    panel->SetActive(false);
    Box("later", panel->transform(), {0, 0}, {100, 40})->gameObject()->AddComponent<Text>();
    EXPECT_EQ(heard, std::vector<std::string>{"shown"});
    // Hiding reports nothing, and each of the two activations reports the text once, which gives
    // "later" twice.
    panel->SetActive(true);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "later", "later"}));
}

TEST_F(TextTest, WidthComesFromTheFontsAdvancesAndKerning) {
    ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans (fonts-dejavu-core) is needed";
    Text* t = MakeText("Armed drone", 40);
    // Without kerning the advances alone sum to 224.87.
    EXPECT_NEAR(t->preferredWidth(), 223.51f, 0.01f);
    EXPECT_NEAR(t->preferredHeight(), 40.0f, 0.01f);
    t->fontStyle = FontStyle::Bold;
    EXPECT_GT(t->preferredWidth(), 240.0f);
}

TEST_F(TextTest, ColourTagsTakeNoRoom) {
    Text* plain = MakeText("Attack 12   +3", 40);
    Text* rich = MakeText("Attack 12<color=#00ff00>   +3</color>", 40);
    EXPECT_NEAR(rich->preferredWidth(), plain->preferredWidth(), 1e-3f);
    // The eight-digit form carries an alpha as well; it must be taken as a tag just the same, or
    // its characters would add to the width.
    Text* withAlpha = MakeText("<color=#ff000080>Attack 12   +3</color>", 40);
    EXPECT_NEAR(withAlpha->preferredWidth(), plain->preferredWidth(), 1e-3f);
    // With rich text off the tag is text like any other.
    rich->supportRichText = false;
    // Both the opening and the closing tag are now measured as ordinary characters.
    EXPECT_GT(rich->preferredWidth(), plain->preferredWidth() + 100);
}

TEST(RichText, TagsColourTheirCharactersAndBadTagsStayLiteral) {
    // The last argument is the base colour. Its alpha of 0.5 is there to show that a tag replaces
    // the red, green and blue but is still multiplied by it.
    const auto chars = RichText::Parse("a<color=#ff0000>b</color><b>c</b><color=#zz>d", true,
                                       FontStyle::Normal, 20, Color(1, 1, 1, 0.5f));
    std::u32string text;
    for (const auto& c : chars)
        text.push_back(c.c);
    // Valid tags vanish and their contents stay. "#zz" is no colour, so that tag is kept character
    // by character.
    EXPECT_EQ(text, U"abc<color=#zz>d");
    EXPECT_EQ(chars[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(chars[1].color, Color(1, 0, 0, 0.5f));  // the text's own alpha still fades it
    EXPECT_EQ(chars[2].style, FontStyle::Bold);
    EXPECT_EQ(chars[2].color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(RichText::StripTags("x</color>y"), "x</color>y");  // a close without an open

    Color c;
    ASSERT_TRUE(RichText::ParseColor("#11223344", &c));
    // Each pair of digits is one channel, in the order red, green, blue, alpha: 0x44 / 255 is
    // about 0.267.
    EXPECT_NEAR(c.r, 0x11 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 0x44 / 255.0f, 1e-6f);
    EXPECT_TRUE(RichText::ParseColor("yellow", &c));
    // Five digits match none of the accepted lengths.
    EXPECT_FALSE(RichText::ParseColor("#12345", &c));
}

TEST_F(TextTest, WrapsAtSpacesWithinTheRectangleWidth) {
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    const float word = font->MeasureLine(std::string_view("Armed"), 40);
    const float both = font->MeasureLine(std::string_view("Armed drone"), 40);
    // One pixel less than the full line needs, so the break has to come at the space.
    Text* t = MakeText("Armed drone", 40, {both - 1, 200});
    const TextLayout l = t->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_NEAR(l.lines[0].width, word, 1e-3f);  // the breaking space takes no room
    EXPECT_EQ(l.lines[1].glyphCount, 5u);
    // The preferred height depends on the rectangle's width: two wrapped lines of 40.
    EXPECT_NEAR(t->preferredHeight(), 80.0f, 0.01f);
    // Overflow keeps one line whatever the width.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->Layout().lines.size(), 1u);
    // A word longer than the line breaks between characters.
    Text* longWord = MakeText("Supercalifragilistic", 40, {word, 400});
    // The rectangle is only as wide as "Armed", and a word of twenty letters with no space must be
    // cut several times without any piece passing that width.
    EXPECT_GT(longWord->Layout().lines.size(), 2u);
    for (const auto& line : longWord->Layout().lines)
        EXPECT_LE(line.width, word + 1e-3f);
}

TEST_F(TextTest, ChineseWrapsBetweenCharactersButNeverStartsALineWithAClosingMark) {
    const auto font = Font::Default();
    // Half a character more than five keeps rounding from deciding how many fit.
    const float ideograph = font->Advance(U'游', 40);
    // Room for five characters: the sixth, a full stop, would begin the second line.
    Text* t = MakeText("改进游戏体。您可以", 40, {ideograph * 5.5f, 400});
    std::vector<std::u32string> lines;
    const TextLayout l = t->Layout();
    for (const TextLine& line : l.lines) {
        std::u32string s;
        // The glyphs of all lines share one array; a line is a range in it, given by firstGlyph
        // and glyphCount.
        for (size_t i = 0; i < line.glyphCount; ++i)
            s.push_back(l.glyphs[line.firstGlyph + i].codepoint);
        lines.push_back(s);
    }
    // Five characters would fit on the first line, but the full stop may not start the second. The
    // character before it is moved down along with it, leaving four above and five below.
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"改进游戏", U"体。您可以"}));
    // Latin words inside stay whole; the line breaks beside them, at a space or a CJK character.
    Text* mixed = MakeText("攻击力提升Boss12", 40, {ideograph * 5.5f, 400});
    const TextLayout ml = mixed->Layout();
    ASSERT_EQ(ml.lines.size(), 2u);
    // The break falls between the fifth ideograph and "Boss12", which moves down whole.
    EXPECT_EQ(ml.lines[0].glyphCount, 5u);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    Text* t = MakeText("Hi", 40, {400, 200});
    const float w = t->preferredWidth();
    t->alignment = TextAnchor::MiddleCenter;
    TextLayout l = t->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    // Layout coordinates have their origin at the centre of this 400 x 200 rectangle, with y
    // upwards. The centred line therefore starts half its width to the left.
    EXPECT_NEAR(l.lines[0].x, -w / 2, 1e-3f);
    const float ascent = Font::Default()->Ascent(40);
    // The line of 40 spans +20 to -20 around the middle, and its baseline lies one ascent below
    // its top.
    EXPECT_NEAR(l.lines[0].baseline, 20 - ascent, 1e-3f);
    t->alignment = TextAnchor::LowerRight;
    l = t->Layout();
    EXPECT_NEAR(l.lines[0].x, 200 - w, 1e-3f);
    // The line rests on the bottom edge at -100, so its top is at -60 and the baseline one ascent
    // below that.
    EXPECT_NEAR(l.lines[0].baseline, -100 + 40 - ascent, 1e-3f);
    EXPECT_NEAR(l.glyphs.back().origin.x + l.glyphs.back().advance, 200, 1e-3f);
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFit) {
    Text* t = MakeText("one\ntwo\nthree", 40, {400, 90});
    TextLayout l = t->Layout();
    // Two lines take 80 of the 90; a third would need 120, and a line that fits only in part is
    // dropped whole.
    EXPECT_EQ(l.lines.size(), 2u);
    EXPECT_TRUE(l.truncated);
    t->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(t->Layout().lines.size(), 3u);
    EXPECT_NEAR(t->preferredHeight(), 120, 0.01f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText("Armed drone", 40, {150, 100});
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 60;
    // At size 40 the line is about 223.5 wide, so the width of 150 limits it to roughly 26.8, well
    // between the bounds of 10 and 60. The checks below ask that this size fits and one a whole
    // step larger does not.
    const float size = t->drawnFontSize();
    const auto font = Font::Default();
    EXPECT_LE(font->MeasureLine(std::string_view("Armed drone"), size), 150.0f);
    EXPECT_GT(font->MeasureLine(std::string_view("Armed drone"), size + 1), 150.0f);
}

TEST(FontTest, GlyphTablesAnswerWholePixelAdvancesAndPictures) {
    const auto font = Font::Default();
    ASSERT_NE(font, nullptr);
    int sum = 0;
    for (char c : std::string("Armed drone"))
        sum += font->GetCharacterAdvance(static_cast<char32_t>(c), 40);
    // Characters are looked up one by one, so the sum is compared with the width without kerning.
    // The tolerance allows for the rounding of eleven advances to whole pixels.
    EXPECT_NEAR(static_cast<float>(sum), 224.87f, 3.0f);
    const FontFace* face = font->face(FontStyle::Normal);
    // Rasterize takes a glyph index of this face, not a code point, hence the lookup first.
    const GlyphBitmap b = face->Rasterize(face->GlyphIndex(U'A'), 40);
    EXPECT_GT(b.width, 10);
    EXPECT_GT(b.height, 20);
    EXPECT_LT(b.yoff, 0);  // above the baseline
    int ink = 0;
    // Counts the pixels more than half covered, to tell a drawn letter from a blank bitmap of the
    // right size.
    for (uint8_t a : b.alpha)
        ink += a > 128;
    EXPECT_GT(ink, 50);
    // A file that can't be loaded gives null, so callers have to test the result.
    EXPECT_EQ(FontFace::LoadFile("/nonexistent/font.ttf"), nullptr);
}

TEST_F(TextTest, WorldTextIsPlacedAroundItsAnchor) {
    GameObject* go = GameObject::Create("damage");
    auto* tm = go->AddComponent<TextMesh>();
    tm->text = "12";
    tm->fontSize = 40;
    tm->characterSize = 0.5f;
    tm->anchor = TextAnchor::MiddleCenter;
    const TextLayout l = tm->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    // There is no rectangle here: the anchor is the origin, and the text is centred on it.
    EXPECT_NEAR(l.lines[0].x, -l.width / 2, 1e-3f);
    // The size is in world units: at characterSize 0.5 a line of 40 is 40 * 0.05 = 2 high.
    EXPECT_NEAR(tm->size().y, 40 * 0.05f, 1e-4f);
}

}  // namespace
