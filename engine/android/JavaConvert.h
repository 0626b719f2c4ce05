#pragma once
// How C++ types stand for Java types at the bridge, so that stand-in methods, proxy handlers and
// the results the game asks for can be written with plain C++ types:
//   bool - boolean, int32_t - int, int64_t - long, float, double, std::string - String (null is
//   refused), std::optional<std::string> - String that may be null, JavaValue - any Object,
//   std::shared_ptr<X> - an instance of the stand-in class X (X::kJavaClass names it),
//   AndroidJavaObject - any Java object (declared in AndroidJavaObject.h).
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaObject.h"
#include "engine/android/JavaValue.h"

namespace engine {

template <class T, class Enable = void>
struct JavaConvert;  // a C++ type the bridge cannot map fails to compile here

template <>
struct JavaConvert<bool> {
    static JavaType Type() { return JavaType::Boolean(); }
    static bool From(const JavaValue& v) { return v.asBool(); }
    static JavaValue To(bool v) { return v; }
};

template <>
struct JavaConvert<int32_t> {
    static JavaType Type() { return JavaType::Int(); }
    static int32_t From(const JavaValue& v) { return v.asInt(); }
    static JavaValue To(int32_t v) { return v; }
};

// Wider numbers also read narrower Java values, as Java widens them.
template <>
struct JavaConvert<int64_t> {
    static JavaType Type() { return JavaType::Long(); }
    static int64_t From(const JavaValue& v) {
        return v.kind() == JavaValue::Kind::Int ? v.asInt() : v.asLong();
    }
    static JavaValue To(int64_t v) { return v; }
};

template <>
struct JavaConvert<float> {
    static JavaType Type() { return JavaType::Float(); }
    static float From(const JavaValue& v) {
        switch (v.kind()) {
            case JavaValue::Kind::Int:
                return static_cast<float>(v.asInt());
            case JavaValue::Kind::Long:
                return static_cast<float>(v.asLong());
            default:
                return v.asFloat();
        }
    }
    static JavaValue To(float v) { return v; }
};

template <>
struct JavaConvert<double> {
    static JavaType Type() { return JavaType::Double(); }
    static double From(const JavaValue& v) {
        switch (v.kind()) {
            case JavaValue::Kind::Int:
                return v.asInt();
            case JavaValue::Kind::Long:
                return static_cast<double>(v.asLong());
            case JavaValue::Kind::Float:
                return v.asFloat();
            default:
                return v.asDouble();
        }
    }
    static JavaValue To(double v) { return v; }
};

template <>
struct JavaConvert<std::string> {
    static JavaType Type() { return JavaType::String(); }
    static const std::string& From(const JavaValue& v) { return v.asString(); }
    static JavaValue To(std::string v) { return v; }
};

template <>
struct JavaConvert<std::optional<std::string>> {
    static JavaType Type() { return JavaType::String(); }
    static std::optional<std::string> From(const JavaValue& v) { return v.asOptionalString(); }
    static JavaValue To(const std::optional<std::string>& v) { return v; }
};

template <>
struct JavaConvert<JavaValue> {
    static JavaType Type() { return JavaType::Object(); }
    static const JavaValue& From(const JavaValue& v) { return v; }
    static JavaValue To(JavaValue v) { return v; }
};

template <class X>
struct JavaConvert<std::shared_ptr<X>, std::enable_if_t<std::is_base_of_v<JavaObject, X>>> {
    static JavaType Type() {
        if constexpr (requires { X::kJavaClass; }) {
            return JavaType::Object(X::kJavaClass);
        } else {
            return JavaType::Object();
        }
    }
    static std::shared_ptr<X> From(const JavaValue& v) { return v.asObject<X>(); }
    static JavaValue To(std::shared_ptr<X> v) { return v; }
};

namespace detail {

template <class T>
using Bare = std::remove_cvref_t<T>;

template <class F>
struct Callable : Callable<decltype(&Bare<F>::operator())> {};
template <class R, class... A>
struct Callable<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Callable<R(A...)> : Callable<R (*)(A...)> {};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) const> : Callable<R (*)(A...)> {};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...)> : Callable<R (*)(A...)> {};

template <class R>
JavaType ReturnTypeOf() {
    if constexpr (std::is_void_v<R>) {
        return JavaType::Void();
    } else {
        return JavaConvert<Bare<R>>::Type();
    }
}

template <class... A>
std::vector<JavaType> ParamTypesOf(std::tuple<A...>*) {
    return {JavaConvert<Bare<A>>::Type()...};
}

template <class R, class... A, class Fn, class... Lead, size_t... I>
JavaValue CallConverted(Fn& fn, const JavaArgs& args, std::index_sequence<I...>, Lead&... lead) {
    if constexpr (std::is_void_v<R>) {
        fn(lead..., JavaConvert<Bare<A>>::From(args[I])...);
        return {};
    } else {
        return JavaConvert<Bare<R>>::To(fn(lead..., JavaConvert<Bare<A>>::From(args[I])...));
    }
}

// A callable's Java shape and an adapter that converts the arguments and the result.
template <class F>
struct Typed {
    using Traits = Callable<F>;
    using Ret = typename Traits::Ret;
    using Args = typename Traits::Args;

    static std::vector<JavaType> Params() { return ParamTypesOf(static_cast<Args*>(nullptr)); }
    static JavaType Return() { return ReturnTypeOf<Ret>(); }

    template <class Fn, class... A>
    static JavaValue Invoke(Fn& fn, const JavaArgs& args, std::tuple<A...>*) {
        return CallConverted<Ret, A...>(fn, args, std::index_sequence_for<A...>{});
    }
};

// The same for instance methods, whose first parameter is the stand-in itself.
template <class F>
struct TypedMethod {
    using Traits = Callable<F>;
    using Ret = typename Traits::Ret;
    using All = typename Traits::Args;
    using Self = std::remove_reference_t<std::tuple_element_t<0, All>>;

    template <class First, class... A>
    static std::vector<JavaType> ParamsOf(std::tuple<First, A...>*) {
        return {JavaConvert<Bare<A>>::Type()...};
    }
    static std::vector<JavaType> Params() { return ParamsOf(static_cast<All*>(nullptr)); }
    static JavaType Return() { return ReturnTypeOf<Ret>(); }

    template <class Fn, class First, class... A>
    static JavaValue Invoke(Fn& fn, Self& self, const JavaArgs& args, std::tuple<First, A...>*) {
        return CallConverted<Ret, A...>(fn, args, std::index_sequence_for<A...>{}, self);
    }
};

}  // namespace detail
}  // namespace engine
