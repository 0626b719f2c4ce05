/*
 * Checked access to the values of a step, shared by the code that carries steps out. Each reader
 * looks its key up through At, tests the type and, for numbers, the range, and throws a message
 * naming the key if anything is off. DepthWithin is apart from these: it works on raw text before
 * there is any JSON value.
 */
#include "app/ScenarioValues.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace gapshot::scenario {
namespace {

using nlohmann::json;

// Returns a reference into the step, valid only as long as the step is.
const json& At(const json& step, const char* key) {
    auto it = step.find(key);
    if (it == step.end()) throw std::runtime_error(fmt::format("the step has no \"{}\"", key));
    return *it;
}

}  // namespace

// In ["a\"]", [1]] the bracket inside the string is passed over and the depth peaks at 2, so the
// text passes with `most` 2 and fails with 1. Unbalanced brackets are not reported here; that is
// left to the parser.
bool DepthWithin(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

int Count(const json& step, const char* key, int most) {
    const json& v = At(step, key);
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        // The range is tested before the narrowing: 4294967297 would turn into 1 as a 32-bit int,
        // but is refused here.
        if (n >= 0 && n <= most) return static_cast<int>(n);
    } else if (v.is_number_unsigned() &&
               v.get<unsigned long long>() <= static_cast<unsigned>(most)) {
        return static_cast<int>(v.get<unsigned long long>());
    }
    throw std::runtime_error(
        fmt::format("\"{}\" wants a whole number from 0 to {}, not {}", key, most, DumpJson(v)));
}

double Seconds(const json& step, const char* key, double least, double most) {
    const json& v = At(step, key);
    if (v.is_number()) {
        const double s = v.get<double>();
        if (std::isfinite(s) && s >= least && s <= most) return s;
    }
    throw std::runtime_error(fmt::format("\"{}\" wants a number of seconds from {} to {}, not {}",
                                         key, least, most, DumpJson(v)));
}

std::string Text(const json& step, const char* key) {
    const json& v = At(step, key);
    if (!v.is_string()) throw std::runtime_error(fmt::format("\"{}\" wants a text", key));
    return v.get<std::string>();
}

bool Flag(const json& step, const char* key) {
    const json& v = At(step, key);
    if (!v.is_boolean()) throw std::runtime_error(fmt::format("\"{}\" wants true or false", key));
    return v.get<bool>();
}

std::vector<std::string> Texts(const json& step, const char* key) {
    const json& v = At(step, key);
    std::vector<std::string> out;
    if (v.is_array()) {
        for (const json& t : v) {
            if (!t.is_string()) break;
            out.push_back(t.get<std::string>());
        }
        // The loop stops at the first element that is not a text, which leaves `out` shorter:
        // ["a", 3, "b"] gives 1 against 3 and is refused. An empty array passes.
        if (out.size() == v.size()) return out;
    }
    throw std::runtime_error(fmt::format("\"{}\" wants an array of texts", key));
}

std::string DumpJson(const json& value, int indent) {
    // With the library's default handler, dump throws on invalid UTF-8, which would replace the
    // message a reader is building with another error.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace gapshot::scenario
