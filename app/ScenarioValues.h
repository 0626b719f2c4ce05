#pragma once
// Reading a scenario's values: every number range-checked and every value of the wrong type an
// error that names its key, so a hostile or mistyped file is a failure, never an abort.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gapshot::scenario {

// The deepest nesting of arrays and objects a scenario may have. Checked on the text before it
// is parsed, so no later copy, dump or destruction recurses deeper than this.
inline constexpr int kMostDepth = 64;
// The wall clock moves at most a century either way in one step.
inline constexpr double kMostClockSeconds = 100.0 * 365 * 24 * 60 * 60;

// Whether `text` nests arrays and objects no deeper than `most` (brackets inside strings do not
// count). Walks the text once, without recursion.
bool DepthWithin(std::string_view text, int most);

// The value of `key` in the step: a whole number from 0 to `most`.
int Count(const nlohmann::json& step, const char* key, int most);
// ... a finite number of seconds from `least` to `most`.
double Seconds(const nlohmann::json& step, const char* key, double least, double most);
// ... a text.
std::string Text(const nlohmann::json& step, const char* key);
// ... true or false.
bool Flag(const nlohmann::json& step, const char* key);
// ... an array of texts.
std::vector<std::string> Texts(const nlohmann::json& step, const char* key);

// JSON as text; bytes that are not valid UTF-8 (a torn line, a stored string) become U+FFFD.
std::string DumpJson(const nlohmann::json& value, int indent = -1);

}  // namespace gapshot::scenario
