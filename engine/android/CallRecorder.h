#pragma once
// A log of what crossed the bridge, so tests can check which Java methods the game called, with
// which arguments in which order and of which Java types. Only calls that reached a stand-in are
// recorded (a missing method never reaches Java); arguments are kept as the caller passed them,
// the signature is the one the call resolved to. Calls from any thread are recorded in the order
// they arrive.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/JavaValue.h"

namespace engine {

enum class JavaCallKind {
    Constructor,  // member "<init>"
    Static,
    Instance,
    GetStatic,
    SetStatic,
    GetField,
    SetField,
    Proxy,  // Java calling a proxy the game implements; className is the interface
};

struct JavaCall {
    JavaCallKind kind = JavaCallKind::Static;
    std::string className;
    std::string member;
    // The resolved Java signature, "(Ljava/lang/String;I)V"; a field's type descriptor.
    std::string signature;
    // As passed by the caller; for a field set, the one value.
    JavaArgs args;
    // The receiver of an instance call or field access.
    JavaObjectPtr target;
    JavaValue result;
    // The Java exception the call raised, if any ("java.lang.IllegalStateException: ...").
    std::string exception;
    std::thread::id thread;

    // "android.os.Bundle#3.putInt("level", 5)" style, for failure messages.
    std::string ToString() const;
};

class CallRecorder {
  public:
    static void Start();
    static void Stop();
    static void Clear();
    static bool recording();
    static std::vector<JavaCall> Calls();
    // The calls of one member, optionally of one class only.
    static std::vector<JavaCall> Calls(const std::string& member,
                                       const std::string& className = "");
    // Stops and clears.
    static void Reset();

    // Used by the bridge: returns a ticket for Finish, or -1 when not recording.
    static long Begin(JavaCall call);
    static void Finish(long ticket, const JavaValue& result, const std::string& exception);
};

}  // namespace engine
