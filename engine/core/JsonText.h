#pragma once
// Reading and writing JSON text that comes from outside (documents, remote settings, saved
// files). The parser's exceptions come in several families (syntax, numbers beyond range, type
// errors); here every one of them is an error message, never an escape. A document nested deeper
// than kMaxDepth is refused before it is parsed, so that nothing later (copies, dumps, the
// destructor) recurses that deep. Text written back out replaces bytes that are not UTF-8 rather
// than failing.
#include <string>

#include <nlohmann/json.hpp>

namespace engine::JsonText {

// Deeper than any document the game writes or ships, far below what would strain the stack.
inline constexpr int kMaxDepth = 200;

struct ParseOptions {
    bool allowComments = false;
    int maxDepth = kMaxDepth;
};

// The deepest nesting of arrays and objects in `text` (strings skipped), counted without parsing.
int NestingDepth(const std::string& text);

// Parses the whole of `text` into `out`; false with the reason (for a message) otherwise.
bool Parse(const std::string& text, nlohmann::json& out, std::string& error,
           const ParseOptions& options = {});
bool Parse(const std::string& text, nlohmann::ordered_json& out, std::string& error,
           const ParseOptions& options = {});

// One line (indent < 0) or indented text; invalid UTF-8 in strings becomes U+FFFD.
std::string Dump(const nlohmann::json& j, int indent = -1);
std::string Dump(const nlohmann::ordered_json& j, int indent = -1);

}  // namespace engine::JsonText
