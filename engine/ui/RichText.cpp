/*
 * Turns marked-up text into a flat list of characters that each carry their final style, size and
 * colour. Parse decodes the UTF-8 text, walks it by code point and hands what stands between '<'
 * and the next '>' to ParseTag. An accepted tag changes the running state and emits nothing; a
 * rejected one falls through and its characters come out as ordinary text. StripTags runs the same
 * parser and keeps the characters alone, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    unsigned rgb;
};
// Names must be lower case here, because ParseColor lowers its input before comparing.
constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// Removes one pair of matching quotes, so "red" in quotes and bare red read alike. A lone or
// mismatched quote stays in the value, which then fails to parse as a colour or size.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// What one tag does to the running style.
struct Tag {
    enum Kind { Bold, Italic, ColorTag, SizeTag } kind;
    bool close = false;
    Color color;
    float size = 0;
};

// Takes the text between the angle brackets, without them. Returns false for anything that is not
// exactly a known tag; the caller then discards the Tag, which may be partly filled. Names are
// matched case-sensitively and spaces are not trimmed, so "B" and "b " are both refused.
bool ParseTag(std::string_view body, Tag* tag) {
    if (body.empty()) return false;
    tag->close = body[0] == '/';
    if (tag->close) body.remove_prefix(1);
    const size_t eq = body.find('=');
    // Without '=' eq is npos, and substr then takes the whole body as the name.
    const std::string_view name = body.substr(0, eq);
    if (tag->close) {
        if (eq != std::string_view::npos) return false;
        if (name == "b")
            tag->kind = Tag::Bold;
        else if (name == "i")
            tag->kind = Tag::Italic;
        else if (name == "color")
            tag->kind = Tag::ColorTag;
        else if (name == "size")
            tag->kind = Tag::SizeTag;
        else
            return false;
        return true;
    }
    if (name == "b" || name == "i") {
        if (eq != std::string_view::npos) return false;
        tag->kind = name == "b" ? Tag::Bold : Tag::Italic;
        return true;
    }
    if (eq == std::string_view::npos) return false;
    const std::string_view value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        tag->kind = Tag::ColorTag;
        return RichText::ParseColor(value, &tag->color);
    }
    if (name == "size") {
        const std::string v(value);
        char* end = nullptr;
        const float s = std::strtof(v.c_str(), &end);
        // The number must use up the whole value, so "12px" is refused. Writing the test as !(s >
        // 0) rejects NaN along with zero and negative sizes.
        if (v.empty() || end != v.c_str() + v.size() || !(s > 0)) return false;
        tag->kind = Tag::SizeTag;
        tag->size = s;
        return true;
    }
    return false;
}

// Takes nesting counts, not flags: in <b>a<b>b</b>c</b> the count is still 1 at c, so c stays
// bold.
FontStyle StyleOf(int bold, int italic) {
    if (bold > 0 && italic > 0) return FontStyle::BoldAndItalic;
    if (bold > 0) return FontStyle::Bold;
    if (italic > 0) return FontStyle::Italic;
    return FontStyle::Normal;
}

}  // namespace

bool RichText::ParseColor(std::string_view s, Color* out) {
    if (!s.empty() && s[0] == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8 && s.size() != 3 && s.size() != 4) return false;
        // Eight entries are enough because the length check above admits at most eight digits.
        int v[8];
        for (size_t i = 0; i < s.size(); ++i)
            if ((v[i] = HexDigit(s[i])) < 0) return false;
        // Alpha starts at 1, so the forms without alpha digits are opaque.
        float ch[4] = {1, 1, 1, 1};
        if (s.size() >= 6) {
            for (size_t i = 0; i < s.size() / 2; ++i)
                ch[i] = static_cast<float>(v[2 * i] * 16 + v[2 * i + 1]) / 255.0f;
        } else {
            // One digit stands for a doubled one, and multiplying by 17 does that: f becomes 15 *
            // 17 = 255 and 8 becomes 136, so #f80 equals #ff8800.
            for (size_t i = 0; i < s.size(); ++i)
                ch[i] = static_cast<float>(v[i] * 17) / 255.0f;
        }
        *out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    std::string lower(s);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : kNamed) {
        if (lower == n.name) {
            *out = Color(((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f,
                         (n.rgb & 0xff) / 255.0f, 1.0f);
            return true;
        }
    }
    return false;
}

std::vector<StyledChar> RichText::Parse(std::string_view text, bool richText, FontStyle style,
                                        float size, Color color) {
    const std::u32string cps = utf8::Decode(text);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    int bold = (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ? 1 : 0;
    int italic = (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) ? 1 : 0;
    // Tags opened in the text are counted apart from the base style. In a text that is bold to
    // begin with, a stray </b> finds openBold at 0 and cannot take the base bold away.
    int openBold = 0, openItalic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (richText && cps[i] == U'<') {
            // The body runs to the first '>', even past another '<'. In "1 <2 <b>x" the first body
            // is "2 <b", which is refused; that '<' is emitted, the scan moves on by one
            // character, and <b> is still found.
            const size_t close = cps.find(U'>', i + 1);
            Tag tag;
            if (close != std::u32string::npos &&
                ParseTag(utf8::Encode(std::u32string_view(cps).substr(i + 1, close - i - 1)),
                         &tag)) {
                // Becomes false for an end tag with nothing of its kind open, which is then shown
                // as written. Each kind has its own count or stack, so <b><i></b></i> closes
                // properly without strict nesting.
                bool applied = true;
                switch (tag.kind) {
                    case Tag::Bold:
                        if (!tag.close)
                            ++bold, ++openBold;
                        else if ((applied = openBold > 0))
                            --bold, --openBold;
                        break;
                    case Tag::Italic:
                        if (!tag.close)
                            ++italic, ++openItalic;
                        else if ((applied = openItalic > 0))
                            --italic, --openItalic;
                        break;
                    case Tag::ColorTag:
                        if (!tag.close)
                            colors.push_back(tag.color);
                        else if ((applied = !colors.empty()))
                            colors.pop_back();
                        break;
                    case Tag::SizeTag:
                        if (!tag.close)
                            sizes.push_back(tag.size);
                        else if ((applied = !sizes.empty()))
                            sizes.pop_back();
                        break;
                }
                if (applied) {
                    // Jumps to the '>'; the loop's increment then steps past it.
                    i = close;
                    continue;
                }
            }
        }
        // A colour tag sets the colour; the text's own alpha still applies (fades).
        Color c = colors.empty() ? color
                                 : Color(colors.back().r, colors.back().g, colors.back().b,
                                         colors.back().a * color.a);
        // The innermost open size wins, and the text's own size returns once all size tags are
        // closed.
        out.push_back({cps[i], StyleOf(bold, italic), sizes.empty() ? size : sizes.back(), c});
    }
    return out;
}

// The style, size and colour passed to Parse are placeholders, as just the code points are kept.
// Malformed tags and unmatched end tags survive: "a</b>" comes back unchanged.
std::string RichText::StripTags(std::string_view text) {
    std::u32string s;
    for (const StyledChar& c : Parse(text, true, FontStyle::Normal, 1, Color::White()))
        s.push_back(c.c);
    return utf8::Encode(s);
}

}  // namespace engine
