/*
 * Reads, names, prints and compares the value held in the variant v_. Everything starts from
 * kind(), which is the variant's index cast to Kind, so the order of the enum and of the variant's
 * alternatives must stay the same. The as... readers check the kind and throw Java exceptions on a
 * mismatch, without converting between numbers. JavaClassName feeds both those error messages and
 * SignatureType, from which JavaSignature builds call signatures.
 */
#include "engine/android/JavaValue.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/JavaObject.h"

namespace engine {
namespace {

// The class names as strings that live for the program, so that asking a value for its class
// never builds one.
const std::string& BoxName(JavaValue::Kind k) {
    static const std::string kBoolean = "java.lang.Boolean", kInteger = "java.lang.Integer",
                             kLong = "java.lang.Long", kFloat = "java.lang.Float",
                             kDouble = "java.lang.Double", kString = "java.lang.String",
                             kNull = "null";
    switch (k) {
        case JavaValue::Kind::Boolean:
            return kBoolean;
        case JavaValue::Kind::Int:
            return kInteger;
        case JavaValue::Kind::Long:
            return kLong;
        case JavaValue::Kind::Float:
            return kFloat;
        case JavaValue::Kind::Double:
            return kDouble;
        case JavaValue::Kind::String:
            return kString;
        // Only Null is meant to land here: JavaClassName answers for objects and proxies before
        // calling this.
        default:
            return kNull;
    }
}

// Java's Float.toString / Double.toString for the values games print.
template <class F>
std::string JavaDecimal(F v) {
    // The fmt library would print these as "nan" and "inf", so Java's spellings are produced
    // first.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string s = fmt::format("{}", v);
    // Java always shows a fraction, while fmt prints 1.0 as "1"; that becomes "1.0". Text with a
    // point or an exponent, such as "0.5", is left alone.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

void ThrowClassCast(const std::string& from, const std::string& to) {
    throw AndroidJavaException("java.lang.ClassCastException", from + " cannot be cast to " + to);
}

bool JavaValue::isPrimitive() const {
    switch (kind()) {
        case Kind::Boolean:
        case Kind::Int:
        case Kind::Long:
        case Kind::Float:
        case Kind::Double:
            return true;
        default:
            return false;
    }
}

// None of the readers widen: asLong on an Int throws, although Java would accept the assignment.
// Widening belongs to CastResult and ConvertArgument, which run on the value beforehand.
bool JavaValue::asBool() const {
    if (kind() != Kind::Boolean) ThrowClassCast(JavaClassName(), "boolean");
    return std::get<bool>(v_);
}
int32_t JavaValue::asInt() const {
    if (kind() != Kind::Int) ThrowClassCast(JavaClassName(), "int");
    return std::get<int32_t>(v_);
}
int64_t JavaValue::asLong() const {
    if (kind() != Kind::Long) ThrowClassCast(JavaClassName(), "long");
    return std::get<int64_t>(v_);
}
float JavaValue::asFloat() const {
    if (kind() != Kind::Float) ThrowClassCast(JavaClassName(), "float");
    return std::get<float>(v_);
}
double JavaValue::asDouble() const {
    if (kind() != Kind::Double) ThrowClassCast(JavaClassName(), "double");
    return std::get<double>(v_);
}
const std::string& JavaValue::asString() const {
    // Null has its own check because otherwise the kind test below would report it as a failed
    // cast, not as a null string.
    if (isNull())
        throw AndroidJavaException("java.lang.NullPointerException",
                                   "Attempt to use a null java.lang.String");
    if (kind() != Kind::String) ThrowClassCast(JavaClassName(), "java.lang.String");
    return std::get<std::string>(v_);
}
// Only null becomes nullopt; a value of another kind still throws a ClassCastException through
// asString.
std::optional<std::string> JavaValue::asOptionalString() const {
    if (isNull()) return std::nullopt;
    return asString();
}
const JavaObjectPtr& JavaValue::asObject() const {
    // The method returns a reference, so null needs an empty pointer that outlives the call.
    // Unlike asString, reading a null object or proxy does not throw.
    static const JavaObjectPtr kNull;
    if (isNull()) return kNull;
    if (kind() != Kind::Object) ThrowClassCast(JavaClassName(), "a Java object");
    return std::get<JavaObjectPtr>(v_);
}
const JavaProxyPtr& JavaValue::asProxy() const {
    static const JavaProxyPtr kNull;
    if (isNull()) return kNull;
    if (kind() != Kind::Proxy) ThrowClassCast(JavaClassName(), "a proxy");
    return std::get<JavaProxyPtr>(v_);
}

// The pointers are dereferenced without a test because the constructors turn an empty shared_ptr
// into Null. An object answers with its own class and a proxy with the interface it implements.
const std::string& JavaValue::JavaClassName() const {
    switch (kind()) {
        case Kind::Object:
            return std::get<JavaObjectPtr>(v_)->javaClass();
        case Kind::Proxy:
            return std::get<JavaProxyPtr>(v_)->javaInterface();
        default:
            return BoxName(kind());
    }
}

// Based on the runtime value, not on a method's declared parameter: primitives keep their
// primitive type and are not boxed, and an object shows its own class even where the method takes
// a base class.
JavaType JavaValue::SignatureType() const {
    switch (kind()) {
        case Kind::Null:
            return JavaType::Object();
        case Kind::Boolean:
            return JavaType::Boolean();
        case Kind::Int:
            return JavaType::Int();
        case Kind::Long:
            return JavaType::Long();
        case Kind::Float:
            return JavaType::Float();
        case Kind::Double:
            return JavaType::Double();
        case Kind::String:
            return JavaType::String();
        case Kind::Object:
        case Kind::Proxy:
            return JavaType::Object(JavaClassName());
    }
    return JavaType::Object();
}

// Objects and proxies answer through their own ToJavaString, so a class that overrides it controls
// its text here and in Describe.
std::string JavaValue::ToJavaString() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return std::get<bool>(v_) ? "true" : "false";
        case Kind::Int:
            return std::to_string(std::get<int32_t>(v_));
        case Kind::Long:
            return std::to_string(std::get<int64_t>(v_));
        case Kind::Float:
            return JavaDecimal(std::get<float>(v_));
        case Kind::Double:
            return JavaDecimal(std::get<double>(v_));
        case Kind::String:
            return std::get<std::string>(v_);
        case Kind::Object:
            return std::get<JavaObjectPtr>(v_)->ToJavaString();
        case Kind::Proxy:
            return std::get<JavaProxyPtr>(v_)->ToJavaString();
    }
    return "?";
}

std::string JavaValue::Describe() const {
    switch (kind()) {
        case Kind::Long:
            return ToJavaString() + "L";
        case Kind::Float:
            return ToJavaString() + "f";
        case Kind::String:
            return "\"" + std::get<std::string>(v_) + "\"";
        default:
            return ToJavaString();
    }
}

// The variant compares the held alternative first and the content second, so Int 1 and Long 1
// differ. For shared_ptr the content is the address, which makes objects and proxies equal only to
// themselves.
bool JavaValue::operator==(const JavaValue& other) const { return v_ == other.v_; }

// Descriptors follow one another without separators, since each shows where it ends: a single
// letter, or L up to the semicolon.
std::string JavaSignature(const std::vector<JavaType>& params, const JavaType& returnType) {
    std::string s = "(";
    for (const auto& p : params)
        s += p.Descriptor();
    return s + ")" + returnType.Descriptor();
}

// For the arguments "a" and null with a Boolean return type this gives
// (Ljava/lang/String;Ljava/lang/Object;)Z.
std::string JavaSignature(const JavaArgs& args, const JavaType& returnType) {
    std::vector<JavaType> types;
    types.reserve(args.size());
    for (const auto& a : args)
        types.push_back(a.SignatureType());
    return JavaSignature(types, returnType);
}

}  // namespace engine
