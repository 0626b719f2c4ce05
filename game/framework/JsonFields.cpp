/*
 * Parses a text into a JSON object and copies single values out of it with type checks. The Read
 * overloads write their field only once the value has passed, and they set the error only on
 * failure.
 */
#include "game/framework/JsonFields.h"

#include <limits>

#include "engine/core/JsonText.h"

namespace Quorl_Framework::JsonFields {

bool ParseObject(const std::string& text, nlohmann::json& out, std::string& error) {
    if (!engine::JsonText::Parse(text, out, error)) return false;
    // An array or a bare number is valid JSON too, but finding a key in it gives end(), so every
    // field would silently keep its default.
    if (!out.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    return true;
}

bool Read(const nlohmann::json& object, const char* key, std::int32_t& field, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Must come before the signed test, which is also true for unsigned values:
    // 18446744073709551615 read as int64 would become -1 and pass the range check.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) {
            field = static_cast<std::int32_t>(v);
            return true;
        }
    } else if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= lo && v <= hi) {
            field = static_cast<std::int32_t>(v);
            return true;
        }
    }
    // Out-of-range integers such as 3000000000 end here, as do texts, booleans and numbers held as
    // floating point, even whole ones.
    error = std::string("\"") + key + "\" is not a 32-bit integer";
    return false;
}

bool Read(const nlohmann::json& object, const char* key, std::string& field, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    field = it->get<std::string>();
    return true;
}

}  // namespace Quorl_Framework::JsonFields
