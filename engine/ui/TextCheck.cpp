/*
 * Finds what would look wrong on screen by repeating the text's own layout. Under walks the active
 * texts, and FaultOf tests each one for missing glyphs and then for size. One text can fail both
 * tests, and the messages are then joined into a single fault.
 */
#include "engine/ui/TextCheck.h"

#include <fmt/format.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

constexpr float kSlack = 0.5f;  // canvas units: rounding, not a fault

// Walks up the parents and puts each name in front, so the root ends up first.
std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

std::string TextCheck::FaultOf(const Text& text, int* characters) {
    std::string fault;
    const auto font = text.activeFont();
    if (!font) return "no font";
    std::u32string missing;
    const std::u32string shown =
        utf8::Decode(text.supportRichText ? RichText::StripTags(text.text) : text.text);
    for (char32_t c : shown) {
        if (characters) ++*characters;
        // A missing character is listed once, however often it occurs.
        if (!font->HasGlyph(c, text.fontStyle) && missing.find(c) == std::u32string::npos)
            missing.push_back(c);
    }
    if (!missing.empty()) fault = "no glyph for \"" + utf8::Encode(missing) + "\"";

    const RectTransform* rt = text.rectTransform();
    if (!rt) return fault;
    const Rect r = rt->rect();
    // The drawn size is used, so a best-fit text is judged at the size picked for it.
    TextSettings s = text.settings(text.drawnFontSize());
    s.truncate = false;  // measure every line, dropped or not
    const TextLayout all = TextGenerator::Generate(text.text, s, r);
    std::string fit;
    // Height is looked at only when the width fits, so a text gets at most one size message.
    if (all.width > r.width + kSlack)
        fit = fmt::format("{:.0f} wide in a rect {:.0f} wide", all.width, r.width);
    else if (all.height > r.height + kSlack)
        fit = fmt::format("{} line(s) {:.0f} high in a rect {:.0f} high", all.lines.size(),
                          all.height, r.height);
    if (!fit.empty()) fault += (fault.empty() ? "" : "; ") + fit;
    return fault;
}

TextCheckResult TextCheck::Under(const GameObject& root) {
    TextCheckResult result;
    for (const Text* t : root.GetComponentsInChildren<Text>(false)) {
        // Disabled and empty texts are skipped and do not count in result.texts.
        if (!t->enabled() || t->text.empty()) continue;
        ++result.texts;
        std::string fault = FaultOf(*t, &result.characters);
        if (!fault.empty()) result.faults.push_back({PathOf(*t->gameObject()), t->text, fault});
    }
    return result;
}

}  // namespace engine
