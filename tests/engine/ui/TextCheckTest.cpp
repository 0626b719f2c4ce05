/*
 * Runs the text checker over labels built to fit or to fail in one particular way, and compares
 * which ones are reported and with what words. The first test checks everything under the canvas
 * and looks faults up by element path; the second asks about a single text after the fallback
 * fonts have been taken away.
 */
#include "engine/ui/TextCheck.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FontFallback.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class TextCheckTest : public test::UiTest {
  protected:
    // The name matters: it becomes the last part of the path, as in "Canvas/box", by which a fault
    // is found again.
    Text* Label(const std::string& name, const std::string& s, Vec2 size, int fontSize = 40) {
        Text* t = Box(name, root(), {0, 0}, size)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
};

TEST_F(TextCheckTest, FindsTextsThatDropLinesOverflowOrShowBoxes) {
    // Without a fallback face the Chinese labels that should pass would be reported too.
    ASSERT_NE(FontFallback::Face(), nullptr) << "a Chinese font is needed";
    Label("fits", "攻击力 12", {400, 60});
    Label("dropsALine", "Network unavailable. Please check your connection.", {300, 60});
    Text* wide = Label("tooWide", "一二三四五六七八", {200, 60});
    wide->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    // Best fit may go down to 20, but a rect 30 high holds just one such line, and this text needs
    // more.
    Text* bestFit = Label("bestFitTooSmall", "复活 +10秒 复活 +10秒 复活 +10秒", {120, 30});
    bestFit->resizeTextForBestFit = true;
    bestFit->resizeTextMinSize = 20;
    bestFit->resizeTextMaxSize = 40;
    Text* shrinks = Label("bestFitShrinks", "复活 +10秒", {150, 40});
    shrinks->resizeTextForBestFit = true;
    shrinks->resizeTextMinSize = 10;
    shrinks->resizeTextMaxSize = 40;
    Label("box", "\u0378ok", {400, 60});  // an unassigned code point: no face has it
    // Two digits fit into 60 only if the markup is left out of the measuring.
    Label("tagsTakeNoRoom", "<color=#ff0000>12</color>", {60, 60});
    Label("empty", "", {1, 1});
    Label("hidden", "一二三四五六七八九十", {10, 10})->gameObject()->SetActive(false);

    const TextCheckResult r = TextCheck::Under(*canvasGo);
    // Nine labels are made; the empty and the inactive one are not counted.
    EXPECT_EQ(r.texts, 7);
    std::map<std::string, std::string> faults;
    for (const auto& f : r.faults)
        faults[f.path] = f.fault;
    // The size has to be checked before the lookups below, since operator[] adds an entry for a
    // missing path.
    EXPECT_EQ(faults.size(), 4u);
    EXPECT_TRUE(faults["Canvas/dropsALine"].ends_with("high in a rect 60 high"))
        << faults["Canvas/dropsALine"];
    EXPECT_TRUE(faults["Canvas/tooWide"].ends_with("wide in a rect 200 wide"))
        << faults["Canvas/tooWide"];
    EXPECT_TRUE(faults.contains("Canvas/bestFitTooSmall"));
    EXPECT_EQ(faults["Canvas/box"], "no glyph for \"\u0378\"");
    EXPECT_LT(shrinks->drawnFontSize(), 40.0f);
}

TEST_F(TextCheckTest, WithoutTheChineseFaceEveryChineseCharacterIsAFault) {
    FontFallback::SetCandidates({});
    Text* t = Label("t", "第12关", {400, 60});
    int characters = 0;
    // The digits still have glyphs, so only the two Chinese characters are listed, in text order.
    // The count covers all four characters, drawn or not.
    EXPECT_EQ(TextCheck::FaultOf(*t, &characters), "no glyph for \"第关\"");
    EXPECT_EQ(characters, 4);
}

}  // namespace
