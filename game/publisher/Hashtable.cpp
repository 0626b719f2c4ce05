/*
 * Keeps key/value pairs in a plain vector, so insertion order survives and a lookup is a linear
 * scan. The list constructor feeds its entries through Set, which keeps keys unique, and ToString
 * renders each value by probing the std::any for its type.
 */
#include "game/publisher/Hashtable.h"

#include <fmt/format.h>

#include <cstdint>

Hashtable::Hashtable(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        Set(e.first, e.second);
}

void Hashtable::Set(const std::string& key, std::any value) {
    // A std::any made from a literal holds only the pointer. Converting copies the characters and
    // lets ValueText match std::string; a null pointer becomes an empty string.
    if (value.type() == typeid(const char*))
        value =
            std::string(std::any_cast<const char*>(value) ? std::any_cast<const char*>(value) : "");
    else if (value.type() == typeid(char*))
        value = std::string(std::any_cast<char*>(value) ? std::any_cast<char*>(value) : "");
    for (Entry& e : entries_) {
        // A repeated key keeps its first position: a=1, b=2, a=3 leaves a=3, b=2.
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

namespace {
std::string ValueText(const std::any& v) {
    if (!v.has_value()) return "null";
    if (auto* s = std::any_cast<std::string>(&v)) return *s;
    if (auto* i = std::any_cast<int32_t>(&v)) return std::to_string(*i);
    if (auto* l = std::any_cast<int64_t>(&v)) return std::to_string(*l);
    // any_cast needs the exact type, and where int64_t is long, long long is a separate one.
    if (auto* ll = std::any_cast<long long>(&v)) return std::to_string(*ll);
    if (auto* f = std::any_cast<float>(&v)) return fmt::format("{}", *f);
    if (auto* d = std::any_cast<double>(&v)) return fmt::format("{}", *d);
    if (auto* b = std::any_cast<bool>(&v)) return *b ? "True" : "False";
    return v.type().name();
}
}  // namespace

std::string Hashtable::ToString() const {
    std::string s = "{";
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i) s += ", ";
        s += entries_[i].first + "=" + ValueText(entries_[i].second);
    }
    return s + "}";
}
