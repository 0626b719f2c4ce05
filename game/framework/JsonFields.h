#pragma once
// Reads documents the way the game's data files are written: object keys match record fields by
// exact name, unknown keys are ignored, absent (or null) keys keep the field's default, numbers
// are 32-bit integers. A value of the wrong type is a broken document, reported with the path to
// the offending key so that whoever ships the file can find it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Quorl_Framework::JsonFields {

// The whole text as a JSON object; false with the reason otherwise.
bool ParseObject(const std::string& text, nlohmann::json& out, std::string& error);

bool Read(const nlohmann::json& object, const char* key, std::int32_t& field, std::string& error);
bool Read(const nlohmann::json& object, const char* key, std::string& field, std::string& error);

// A list of records; each record type has `bool Read(const nlohmann::json&, std::string&)`.
template <class T>
bool Read(const nlohmann::json& object, const char* key, std::vector<T>& field,
          std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    std::vector<T> items;
    items.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& entry = (*it)[i];
        T item;
        std::string inner;
        if (!entry.is_object()) {
            inner = "is not an object";
        } else if (item.Read(entry, inner)) {
            items.push_back(std::move(item));
            continue;
        }
        error = std::string(key) + "[" + std::to_string(i) + "]: " + inner;
        return false;
    }
    field = std::move(items);
    return true;
}

}  // namespace Quorl_Framework::JsonFields
