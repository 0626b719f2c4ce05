#pragma once
// The bridge's dispatch: resolves a call by Java name and argument types the way Java chooses
// among overloads (an exact match first; then primitive widening int -> long -> float -> double
// and references to their super types; boxing of primitives into Object parameters only when
// nothing else fits; the most specific candidate wins), runs the stand-in and checks the result
// against the type the caller asked for. AndroidJavaObject, AndroidJavaClass and AndroidJavaProxy
// call it; stand-ins call CallProxy to reach the game's proxies.
//
// Every function may throw AndroidJavaException. Safe to call from any thread.
#include <string>
#include <vector>

#include "engine/android/JavaClassDef.h"
#include "engine/android/JavaType.h"
#include "engine/android/JavaValue.h"

namespace engine {

class JavaBridge {
  public:
    static JavaObjectPtr Construct(const JavaClassDef& cls, const JavaArgs& args);
    // `returnType` is what the caller takes: Void discards any result, Any takes it as it comes.
    static JavaValue CallStatic(const JavaClassDef& cls, const std::string& method,
                                const JavaArgs& args, const JavaType& returnType);
    static JavaValue Call(const JavaObjectPtr& self, const std::string& method,
                          const JavaArgs& args, const JavaType& returnType);
    static JavaValue GetStatic(const JavaClassDef& cls, const std::string& field,
                               const JavaType& type);
    static void SetStatic(const JavaClassDef& cls, const std::string& field,
                          const JavaValue& value);
    static JavaValue Get(const JavaObjectPtr& self, const std::string& field, const JavaType& type);
    static void Set(const JavaObjectPtr& self, const std::string& field, const JavaValue& value);

    // Java calling a method of a proxy the game implements, on the calling thread. Exceptions of
    // the game's handler come back as AndroidJavaException.
    static JavaValue CallProxy(const JavaProxyPtr& proxy, const std::string& method,
                               const JavaArgs& args);

    // Overload choice over parameter lists: the index of the winner, kNone or kAmbiguous.
    static constexpr int kNone = -1;
    static constexpr int kAmbiguous = -2;
    static int ChooseOverload(const std::vector<const std::vector<JavaType>*>& candidates,
                              const JavaArgs& args);
    static bool IsAssignable(const JavaValue& value, const JavaType& type, bool allowBoxing);
    // The argument as the parameter receives it (widened primitives).
    static JavaValue ConvertArgument(const JavaValue& value, const JavaType& param);
};

}  // namespace engine
