/*
 * Cuts column text into parts and turns one part into an int, answering nullopt for text that is
 * not a number.
 */
#include "game/data/config/ConfigText.h"

#include <charconv>

namespace Script::Data::Config {

std::vector<std::string> SplitText(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        // After a trailing separator start equals text.size(); find then gives npos and substr
        // yields the final empty part.
        start = at + 1;
    }
}

std::optional<int> ParseWhole(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    if (b == e) return std::nullopt;
    if (text[b] == '+') ++b;  // from_chars takes '-' but not '+'
    if (b == e) return std::nullopt;
    int value = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The ec test catches out-of-range numbers; the ptr test catches leftovers, as in "12x", where
    // parsing stops at the x.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace Script::Data::Config
