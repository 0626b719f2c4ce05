#pragma once
// Small shared helpers of the cross-promotion pieces: file digests and JSON arrays.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace GameCenter::Utils {

// The MD5 of the whole file as lower-case hexadecimal; "" when it cannot be read.
std::string CalculateMD5Hash(const std::string& filePath);

// A JSON array of T, read by wrapping it as the "data" of an object; each element through
// T::FromJson(const nlohmann::json&, T&) (false skips it). Empty for anything but an array.
template <class T>
std::vector<T> FromJson(const std::string& json) {
    std::vector<T> out;
    const auto doc = nlohmann::json::parse("{\"data\":" + json + "}", nullptr, false);
    if (doc.is_discarded() || !doc["data"].is_array()) return out;
    for (const auto& item : doc["data"]) {
        T t;
        if (T::FromJson(item, t)) out.push_back(std::move(t));
    }
    return out;
}

}  // namespace GameCenter::Utils
