#pragma once
// One Java value crossing the bridge: null, a primitive, a String, a Java object or a proxy that
// the game implements. Constructors are implicit so calls read as the game writes them; C++ types
// whose Java type would be a guess (unsigned, size_t, char*-like numbers) do not convert, so an
// int stays a Java int and an int64_t a Java long.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/android/JavaType.h"

namespace engine {

class JavaObject;
class AndroidJavaProxy;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaProxyPtr = std::shared_ptr<AndroidJavaProxy>;

class JavaValue {
  public:
    enum class Kind { Null, Boolean, Int, Long, Float, Double, String, Object, Proxy };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    template <class T>
    requires(std::is_same_v<T, long long> && !std::is_same_v<T, int64_t>) JavaValue(T v)
        : v_(static_cast<int64_t>(v)) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(const char* v) {
        if (v) v_ = std::string(v);
    }
    JavaValue(std::string_view v) : v_(std::string(v)) {}
    // A missing string is a Java null.
    JavaValue(const std::optional<std::string>& v) {
        if (v) v_ = *v;
    }
    template <class T>
    requires std::is_base_of_v<JavaObject, T> JavaValue(std::shared_ptr<T> o) {
        if (o) v_ = JavaObjectPtr(std::move(o));
    }
    template <class T>
    requires std::is_base_of_v<AndroidJavaProxy, T> JavaValue(std::shared_ptr<T> p) {
        if (p) v_ = JavaProxyPtr(std::move(p));
    }
    // Every other number (unsigned, char, short, size_t) is refused at compile time: cast it to
    // the Java type you mean.
    template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> &&
             !std::is_same_v<T, int64_t> && !std::is_same_v<T, long long> &&
             !std::is_same_v<T, float> && !std::is_same_v<T, double>) JavaValue(T)
    = delete;

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isPrimitive() const;
    bool isReference() const { return !isPrimitive(); }

    // Strict readers: the value must be of that kind (a ClassCastException otherwise).
    bool asBool() const;
    int32_t asInt() const;
    int64_t asLong() const;
    float asFloat() const;
    double asDouble() const;
    // A null String reads as std::nullopt here and throws a NullPointerException in asString.
    const std::string& asString() const;
    std::optional<std::string> asOptionalString() const;
    const JavaObjectPtr& asObject() const;
    template <class T>
    std::shared_ptr<T> asObject() const;
    const JavaProxyPtr& asProxy() const;

    // The Java class of the value ("java.lang.Integer", "android.os.Bundle"); "null" for null.
    // The text lives as long as the value.
    const std::string& JavaClassName() const;
    // The type a signature built from this argument shows; null shows as java.lang.Object.
    JavaType SignatureType() const;
    // As Java's String.valueOf prints it: "null", "true", "1", "1.5", the object's toString().
    std::string ToJavaString() const;
    // For test output and recorded calls: strings quoted, longs with L, floats with f.
    std::string Describe() const;

    // Java's equals for the values a map key can hold: primitives by kind and value (an Integer
    // never equals a Long), strings by text, objects and proxies by identity.
    bool operator==(const JavaValue& other) const;

  private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObjectPtr,
                 JavaProxyPtr>
        v_;
};

using JavaArgs = std::vector<JavaValue>;

// "(Ljava/lang/String;I)V" from argument values and a return type.
std::string JavaSignature(const JavaArgs& args, const JavaType& returnType);
// From parameter types.
std::string JavaSignature(const std::vector<JavaType>& params, const JavaType& returnType);

[[noreturn]] void ThrowClassCast(const std::string& from, const std::string& to);

template <class T>
std::shared_ptr<T> JavaValue::asObject() const {
    if (isNull()) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asObject());
    if (!typed) ThrowClassCast(JavaClassName(), "the C++ type of this stand-in");
    return typed;
}

}  // namespace engine
