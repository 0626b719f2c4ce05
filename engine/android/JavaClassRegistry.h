#pragma once
// The stand-in Java classes, by Java name. Stand-ins register themselves explicitly (for example
// plugins::RegisterAndroidFrameworkStandIns); a reset leaves only the built-in java.lang classes
// (Object, String, the boxes of the primitives, Runnable). Safe to use from any thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/android/JavaClassDef.h"

namespace engine {

class JavaClassRegistry {
  public:
    // Replaces a class of the same name.
    static void Register(JavaClassDef def);
    static bool Unregister(const std::string& name);
    static bool Has(const std::string& name);
    // Null when the class is not there. Names may be written with dots or slashes.
    static std::shared_ptr<const JavaClassDef> Find(const std::string& name);
    // Throws java.lang.ClassNotFoundException when the class is not there.
    static std::shared_ptr<const JavaClassDef> Require(const std::string& name);
    // Whether a value of class `from` may be passed where `to` is expected: the same class, one
    // of its super classes or implemented interfaces (followed through registered classes), or
    // java.lang.Object.
    static bool IsAssignable(const std::string& from, const std::string& to);
    static std::vector<std::string> ClassNames();
    static void Reset();
};

}  // namespace engine
