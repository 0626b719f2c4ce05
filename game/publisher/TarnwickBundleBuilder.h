#pragma once
// Builds the Java containers the SDK's calls take: an android.os.Bundle from a table of typed
// values or from strings, and a java.util.HashMap from strings. Errors of the Java bridge reach
// the caller.
#include <stdexcept>
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "game/publisher/Hashtable.h"
#include "game/publisher/TarnwickTypes.h"

// A table value that no Bundle can hold, or a missing one.
class TableValueError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class TarnwickBundleBuilder {
  public:
    // Each value goes in with the put method of its exact type; a value of any other type, or a
    // missing value, throws TableValueError ("Hashtable里只能放值类型, key=" + key).
    static engine::AndroidJavaObject FromTable(const Hashtable& table);
    // "putString" for every entry.
    static engine::AndroidJavaObject FromStrings(const StringMap& map);
    // "put" for every entry, ignoring the previous value it returns.
    static engine::AndroidJavaObject HashMapFromStrings(const StringMap& map);
};
