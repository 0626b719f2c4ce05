/*
 * Fills Java containers entry by entry through the bridge, beginning each time with a new one, so
 * an empty table or map gives an empty container and not null. Table values pass through PutTyped,
 * which picks the Bundle method from the C++ type held in the std::any. String maps need no such
 * choice and use one method throughout.
 */
#include "game/publisher/TarnwickBundleBuilder.h"

#include <any>
#include <cstdint>

#include "game/publisher/TarnwickLumoSDKCore.h"

using engine::AndroidJavaObject;

namespace {

// Matching is exact, without conversions: an int32_t 7 goes in by putInt, while an unsigned 7 or a
// literal stored as const char* matches nothing and throws.
void PutTyped(const AndroidJavaObject& bundle, const std::string& key, const std::any& v) {
    if (auto* s = std::any_cast<std::string>(&v)) return bundle.Call("putString", key, *s);
    if (auto* i = std::any_cast<int32_t>(&v)) return bundle.Call("putInt", key, *i);
    if (auto* l = std::any_cast<int64_t>(&v)) return bundle.Call("putLong", key, *l);
    // Where int64_t is long, long long is a distinct type that the test above misses.
    if (auto* ll = std::any_cast<long long>(&v))
        return bundle.Call("putLong", key, static_cast<int64_t>(*ll));
    if (auto* f = std::any_cast<float>(&v)) return bundle.Call("putFloat", key, *f);
    if (auto* d = std::any_cast<double>(&v)) return bundle.Call("putDouble", key, *d);
    if (auto* b = std::any_cast<bool>(&v)) return bundle.Call("putBoolean", key, *b);
    throw TableValueError("Hashtable里只能放值类型, key=" + key);
}

}  // namespace

AndroidJavaObject TarnwickBundleBuilder::FromTable(const Hashtable& table) {
    AndroidJavaObject bundle(TarnwickLumoSDKCore::PackageBundle);
    for (const auto& [key, value] : table.entries())
        PutTyped(bundle, key, value);
    return bundle;
}

AndroidJavaObject TarnwickBundleBuilder::FromStrings(const StringMap& map) {
    AndroidJavaObject bundle(TarnwickLumoSDKCore::PackageBundle);
    for (const auto& [key, value] : map)
        bundle.Call("putString", key, value);
    return bundle;
}

AndroidJavaObject TarnwickBundleBuilder::HashMapFromStrings(const StringMap& map) {
    AndroidJavaObject hashMap("java.util.HashMap");
    for (const auto& [key, value] : map)
        hashMap.Call("put", key, value);
    return hashMap;
}
