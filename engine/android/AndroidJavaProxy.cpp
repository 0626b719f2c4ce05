/*
 * Answers the calls Java makes on an interface the game implements. On stores handlers; Invoke
 * gathers those with the called name, lets the bridge choose one by argument types, converts the
 * arguments and runs it. Object's basic methods are the fallback, and whatever remains raises
 * NoSuchMethodError.
 */
#include "engine/android/AndroidJavaProxy.h"

#include <fmt/format.h>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaBridge.h"

namespace engine {

AndroidJavaProxy::AndroidJavaProxy(std::string javaInterface)
    : interface_(std::move(javaInterface)) {}

void AndroidJavaProxy::On(std::string methodName, std::vector<JavaType> params,
                          std::function<JavaValue(const JavaArgs&)> handler) {
    handlers_.push_back({std::move(methodName), std::move(params), std::move(handler)});
}

JavaValue AndroidJavaProxy::Invoke(const std::string& methodName, const JavaArgs& args) {
    // Both lists grow together, so the index chosen from params also finds the handler in named.
    std::vector<const Handler*> named;
    std::vector<const std::vector<JavaType>*> params;
    for (const auto& h : handlers_) {
        if (h.name != methodName) continue;
        named.push_back(&h);
        params.push_back(&h.params);
    }
    const int pick = JavaBridge::ChooseOverload(params, args);
    if (pick >= 0) {
        const Handler& h = *named[static_cast<size_t>(pick)];
        JavaArgs converted;
        for (size_t i = 0; i < args.size(); ++i)
            converted.push_back(JavaBridge::ConvertArgument(args[i], h.params[i]));
        return h.fn(converted);
    }
    // Reached only when no handler was picked, so a registered toString, hashCode or equals whose
    // parameters fit the arguments takes precedence over these built-in answers.
    if (methodName == "toString" && args.empty()) return ToJavaString();
    if (methodName == "hashCode" && args.empty())
        return static_cast<int32_t>(reinterpret_cast<uintptr_t>(this) >> 4);
    // Equality is identity: only a reference to this very proxy matches.
    if (methodName == "equals" && args.size() == 1)
        return args[0].kind() == JavaValue::Kind::Proxy && args[0].asProxy().get() == this;
    throw AndroidJavaException(
        "java.lang.NoSuchMethodError",
        fmt::format("{} method with name='{}' signature='{}' in proxy of interface {}",
                    pick == JavaBridge::kAmbiguous ? "ambiguous" : "no", methodName,
                    JavaSignature(args, JavaType::Any()), JavaClassDescriptor(interface_)));
}

std::string AndroidJavaProxy::ToJavaString() const {
    return fmt::format("Proxy[{}]@{:x}", interface_, reinterpret_cast<uintptr_t>(this));
}

}  // namespace engine
