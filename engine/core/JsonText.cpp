/*
 * Turns JSON text into nlohmann values and back, reporting bad input through a return value and a
 * message. Both Parse overloads share one template, which measures nesting first and calls the
 * library only if the depth is within the limit. Both Dump overloads share another.
 */
#include "engine/core/JsonText.h"

#include <algorithm>

namespace engine::JsonText {

// Bracket kinds are not matched, as the parser does that later. {"a":[1,"]"]} gives 2, because the
// bracket inside the string is skipped.
int NestingDepth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Stray closers are ignored at depth 0, so they cannot offset later openers: "]][["
            // still counts as 2.
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

namespace {

template <class Json>
bool ParseAs(const std::string& text, Json& out, std::string& error, const ParseOptions& options) {
    // A depth equal to the limit passes: with 200, level 201 is the first refused.
    if (NestingDepth(text) > options.maxDepth) {
        error = "nested deeper than " + std::to_string(options.maxDepth) + " levels";
        return false;
    }
    try {
        // `out` is assigned only after a complete parse, so a failure leaves its old value.
        out = Json::parse(text, nullptr, true, options.allowComments);
    } catch (const typename Json::exception& e) {
        // e.g. "[json.exception.out_of_range.406] number overflow parsing '1e400'"
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    return true;
}

template <class Json>
std::string DumpAs(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

bool Parse(const std::string& text, nlohmann::json& out, std::string& error,
           const ParseOptions& options) {
    return ParseAs(text, out, error, options);
}

bool Parse(const std::string& text, nlohmann::ordered_json& out, std::string& error,
           const ParseOptions& options) {
    return ParseAs(text, out, error, options);
}

std::string Dump(const nlohmann::json& j, int indent) { return DumpAs(j, indent); }
std::string Dump(const nlohmann::ordered_json& j, int indent) { return DumpAs(j, indent); }

}  // namespace engine::JsonText
