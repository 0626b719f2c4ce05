/*
 * Decides which Java method a call reaches and how values change type on the way in and out.
 * ChooseOverload tests arguments with IsAssignable and ranks the fitting candidates with
 * MoreSpecific; ConvertAll then widens arguments to the parameter types, and CastResult checks and
 * widens what comes back. Primitive types are compared by the widening table in Widens, references
 * by JavaClassRegistry. Widen itself checks nothing, so a fit must be established before it is
 * used.
 */
#include "engine/android/JavaTypeRules.h"

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassRegistry.h"

namespace engine {
namespace {

using K = JavaType::Kind;
using VK = JavaValue::Kind;

// Null, String, Object and Proxy all map to Object here, so callers test isPrimitive first when
// the difference matters.
K KindOf(VK v) {
    switch (v) {
        case VK::Boolean:
            return K::Boolean;
        case VK::Int:
            return K::Int;
        case VK::Long:
            return K::Long;
        case VK::Float:
            return K::Float;
        case VK::Double:
            return K::Double;
        default:
            return K::Object;
    }
}

const char* BoxOf(K k) {
    switch (k) {
        case K::Boolean:
            return "java.lang.Boolean";
        case K::Int:
            return "java.lang.Integer";
        case K::Long:
            return "java.lang.Long";
        case K::Float:
            return "java.lang.Float";
        case K::Double:
            return "java.lang.Double";
        default:
            return "java.lang.Object";
    }
}

// Java's widening primitive conversions among the types the bridge carries.
bool Widens(K from, K to) {
    if (from == to) return true;
    switch (from) {
        case K::Int:
            return to == K::Long || to == K::Float || to == K::Double;
        case K::Long:
            return to == K::Float || to == K::Double;
        case K::Float:
            return to == K::Double;
        default:
            return false;
    }
}

// A primitive never matches a reference here, in either direction, because boxing is not
// considered when parameter lists are ranked. Void and Any match nothing, not even themselves.
bool TypeAssignable(const JavaType& from, const JavaType& to) {
    if (from.isPrimitive() && to.isPrimitive()) return Widens(from.kind(), to.kind());
    if (from.isReference() && to.isReference())
        return JavaClassRegistry::IsAssignable(from.className(), to.className());
    return false;
}

// Both lists must have the same length, since b is indexed by a's size; ChooseOverload ensures
// this by comparing only candidates that fit the same arguments. Equal lists count as more
// specific than each other.
bool MoreSpecific(const std::vector<JavaType>& a, const std::vector<JavaType>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (!TypeAssignable(a[i], b[i])) return false;
    return true;
}

// Returns the value unchanged for pairs it has no conversion for, so it never narrows. Widening to
// float may round, as in Java: Int 16777217 becomes 16777216.0f.
JavaValue Widen(const JavaValue& v, K to) {
    switch (to) {
        case K::Long:
            return v.kind() == VK::Int ? JavaValue(static_cast<int64_t>(v.asInt())) : v;
        case K::Float:
            if (v.kind() == VK::Int) return static_cast<float>(v.asInt());
            if (v.kind() == VK::Long) return static_cast<float>(v.asLong());
            return v;
        case K::Double:
            if (v.kind() == VK::Int) return static_cast<double>(v.asInt());
            if (v.kind() == VK::Long) return static_cast<double>(v.asLong());
            if (v.kind() == VK::Float) return static_cast<double>(v.asFloat());
            return v;
        default:
            return v;
    }
}

}  // namespace

namespace java_rules {

// Compares declared types only, before there is a value to look at. A method declared void
// satisfies only callers who ask for Void or Any.
bool ReturnCompatible(const JavaType& declared, const JavaType& requested) {
    switch (requested.kind()) {
        case K::Void:
        case K::Any:
            return true;
        case K::Object:
            // Either direction is enough: a method declared to return Object may hand back the
            // String the caller wants. Whether it really did is settled by CastResult on the
            // actual value.
            return declared.isReference() &&
                   (TypeAssignable(declared, requested) || TypeAssignable(requested, declared));
        default:
            if (declared.isPrimitive()) return Widens(declared.kind(), requested.kind());
            // An Object-returning method (a map's get) may hold the boxed value.
            return declared.isReference() &&
                   JavaClassRegistry::IsAssignable(BoxOf(requested.kind()), declared.className());
    }
}

// Uses the value's own kind, not the method's declared type. Void discards the result and gives a
// null value.
JavaValue CastResult(const JavaValue& v, const JavaType& requested) {
    switch (requested.kind()) {
        case K::Void:
            return {};
        case K::Any:
            return v;
        case K::Object:
            // Boxing is allowed, so an Int asked for as java.lang.Object passes as
            // java.lang.Integer and keeps its Int kind.
            if (!JavaBridge::IsAssignable(v, requested, true))
                ThrowClassCast(v.JavaClassName(), requested.className());
            return v;
        default:
            // Null is tested before the cast check so that it raises a NullPointerException, as
            // unboxing null does in Java, and not a ClassCastException.
            if (v.isNull())
                throw AndroidJavaException(
                    "java.lang.NullPointerException",
                    "Attempt to unbox a null value into " + requested.JavaName());
            // An Int 5 asked for as Long passes and returns as Long 5; a Long asked for as Int
            // throws, because Widens has no narrowing entry.
            if (!v.isPrimitive() || !Widens(KindOf(v.kind()), requested.kind()))
                ThrowClassCast(v.JavaClassName(), requested.JavaName());
            return Widen(v, requested.kind());
    }
}

// Expects params to be at least as long as args, as the lists are walked by the argument count.
JavaArgs ConvertAll(const JavaArgs& args, const std::vector<JavaType>& params) {
    JavaArgs out;
    out.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        out.push_back(JavaBridge::ConvertArgument(args[i], params[i]));
    return out;
}

// Reference parameters need no check because ConvertArgument passes their values through
// untouched. When this returns true, ConvertAll would only produce a plain copy of the arguments.
bool Exact(const JavaArgs& args, const std::vector<JavaType>& params) {
    for (size_t i = 0; i < args.size(); ++i)
        if (params[i].isPrimitive() &&
            !(args[i].isPrimitive() && KindOf(args[i].kind()) == params[i].kind()))
            return false;
    return true;
}

}  // namespace java_rules

bool JavaBridge::IsAssignable(const JavaValue& v, const JavaType& type, bool allowBoxing) {
    switch (type.kind()) {
        case K::Any:
            return true;
        case K::Void:
            return false;
        case K::Object:
            switch (v.kind()) {
                case VK::Null:
                    // Null fits any reference parameter, while the primitive branch below rejects
                    // it because null is not a primitive value.
                    return true;
                case VK::Object:
                case VK::String:
                case VK::Proxy:
                    return JavaClassRegistry::IsAssignable(v.JavaClassName(), type.className());
                default:
                    // Only primitive values get here. JavaClassName gives their box class, so an
                    // Int is tested as java.lang.Integer.
                    return allowBoxing &&
                           JavaClassRegistry::IsAssignable(v.JavaClassName(), type.className());
            }
        default:
            return v.isPrimitive() && Widens(KindOf(v.kind()), type.kind());
    }
}

JavaValue JavaBridge::ConvertArgument(const JavaValue& v, const JavaType& param) {
    return param.isPrimitive() ? Widen(v, param.kind()) : v;
}

// Returns an index into candidates, or kNone or kAmbiguous. With one Int argument, (long) and
// (double) both fit, and (long) wins because long widens to double but not the reverse. With two
// Ints, (int, long) and (long, int) both fit and neither is more specific, so the call is
// ambiguous.
int JavaBridge::ChooseOverload(const std::vector<const std::vector<JavaType>*>& candidates,
                               const JavaArgs& args) {
    // Boxing is tried only if nothing fits without it. For an Int argument, (double) therefore
    // beats (java.lang.Object) even when the latter comes first.
    for (const bool boxing : {false, true}) {
        auto fits = [&](size_t c) {
            const auto& p = *candidates[c];
            if (p.size() != args.size()) return false;
            for (size_t i = 0; i < args.size(); ++i)
                if (!IsAssignable(args[i], p[i], boxing)) return false;
            return true;
        };
        bool any = false;
        // The most specific: applicable wherever every other one is. Among equal parameter
        // lists (an override found in a subclass first) the first wins.
        for (size_t a = 0; a < candidates.size(); ++a) {
            if (!fits(a)) continue;
            any = true;
            bool best = true;
            for (size_t b = 0; best && b < candidates.size(); ++b)
                if (a != b && fits(b) && !MoreSpecific(*candidates[a], *candidates[b]))
                    best = false;
            if (best) return static_cast<int>(a);
        }
        // An ambiguity in the first pass ends the search; letting boxing add more candidates could
        // not make the existing ones any less ambiguous.
        if (any) return kAmbiguous;
    }
    return kNone;
}

}  // namespace engine
