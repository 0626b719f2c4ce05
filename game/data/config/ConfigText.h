#pragma once
// The small text forms inside configuration columns: lists split at a separator and decimal
// whole numbers.
#include <optional>
#include <string>
#include <vector>

namespace Script::Data::Config {

// Splits at every `sep`; "a;b;" gives {"a", "b", ""} and "" gives {""}, so an empty place in a
// list shows up as an empty part rather than vanishing.
std::vector<std::string> SplitText(const std::string& text, char sep);

// A decimal 32-bit whole number with an optional sign; blanks around it are allowed. None for
// anything else (empty text included).
std::optional<int> ParseWhole(const std::string& text);

}  // namespace Script::Data::Config
