#pragma once
// A table of event parameters whose values keep their exact type (string, 32- or 64-bit integer,
// 32- or 64-bit float, boolean), in insertion order. Only those types can go into an Android
// Bundle; anything else held here makes the call that sends the table fail.
#include <any>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class Hashtable {
  public:
    using Entry = std::pair<std::string, std::any>;

    Hashtable() = default;
    Hashtable(std::initializer_list<Entry> entries);

    // Replaces the value of a key already there. A C string literal is kept as a std::string.
    void Set(const std::string& key, std::any value);
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // "{name_s=Play, position_x_l=3}"; a value of another type shows its C++ type.
    std::string ToString() const;

  private:
    std::vector<Entry> entries_;
};
