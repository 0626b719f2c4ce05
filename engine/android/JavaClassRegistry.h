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
    using ClassChain = std::vector<std::shared_ptr<const JavaClassDef>>;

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
    // The class and its super classes, ending with java.lang.Object (there even when the class
    // is not registered). Kept until a class is registered, removed or reset, so that a call
    // through the bridge walks no names once the chain is known.
    static std::shared_ptr<const ClassChain> Chain(const std::string& className);
    static std::vector<std::string> ClassNames();
    static void Reset();
};

}  // namespace engine
