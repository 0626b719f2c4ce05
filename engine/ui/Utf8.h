#pragma once
// UTF-8 text as code points: what the interface measures, wraps and counts.
#include <string>
#include <string_view>

namespace engine::utf8 {

// Malformed bytes decode as U+FFFD, one per byte, so nothing is silently dropped.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);
// Code points in the text.
size_t Length(std::string_view text);

}  // namespace engine::utf8
