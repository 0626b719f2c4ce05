#pragma once
// A stand-in Java class written in C++: its constructors, static and instance methods and fields,
// declared with their Java types so the bridge can resolve calls as Java would. Methods come in
// two forms: typed (the Java signature is read from the C++ lambda, see JavaConvert.h) and raw
// (explicit Java types, JavaArgs in, JavaValue out) for shapes C++ types cannot name, such as
// parameters of an interface a proxy implements.
//
//   JavaClassDef("android.os.Bundle")
//       .Constructor([] { return std::make_shared<Bundle>(); })
//       .Method("putInt", [](Bundle& b, std::string key, int32_t v) { b.Put(key, v); })
//       .Static("valueOf", [](int32_t v) { ... });
//
// Handlers may throw AndroidJavaException to raise a Java exception; any other exception reaches
// the caller as a java.lang.RuntimeException. Handlers of a class shared between threads must
// guard their own state.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android/JavaConvert.h"
#include "engine/android/JavaObject.h"
#include "engine/android/JavaType.h"
#include "engine/android/JavaValue.h"

namespace engine {

using JavaStaticFn = std::function<JavaValue(const JavaArgs&)>;
using JavaMethodFn = std::function<JavaValue(JavaObject& self, const JavaArgs&)>;
using JavaCtorFn = std::function<JavaObjectPtr(const JavaArgs&)>;
using JavaStaticGetter = std::function<JavaValue()>;
using JavaStaticSetter = std::function<void(const JavaValue&)>;
using JavaFieldGetter = std::function<JavaValue(JavaObject& self)>;
using JavaFieldSetter = std::function<void(JavaObject& self, const JavaValue&)>;

struct JavaMethodDef {
    std::string name;
    std::vector<JavaType> params;
    JavaType returnType = JavaType::Void();
    bool isStatic = false;
    JavaStaticFn staticFn;
    JavaMethodFn instanceFn;
};

struct JavaCtorDef {
    std::vector<JavaType> params;
    JavaCtorFn fn;
};

// A field without a setter is final: setting it raises an IllegalAccessException.
struct JavaFieldDef {
    std::string name;
    JavaType type = JavaType::Object();
    bool isStatic = false;
    JavaStaticGetter staticGet;
    JavaStaticSetter staticSet;
    JavaFieldGetter get;
    JavaFieldSetter set;
};

class JavaClassDef {
  public:
    explicit JavaClassDef(std::string name);

    // The super class (java.lang.Object unless told) and the interfaces, by Java name; they take
    // part in argument matching and in method and field lookup.
    JavaClassDef& Extends(std::string superClass);
    JavaClassDef& Implements(std::string interfaceName);

    // Raw forms.
    JavaClassDef& Constructor(std::vector<JavaType> params, JavaCtorFn fn);
    JavaClassDef& Static(std::string name, JavaType returnType, std::vector<JavaType> params,
                         JavaStaticFn fn);
    JavaClassDef& Method(std::string name, JavaType returnType, std::vector<JavaType> params,
                         JavaMethodFn fn);
    JavaClassDef& StaticProperty(std::string name, JavaType type, JavaStaticGetter get,
                                 JavaStaticSetter set = {});
    JavaClassDef& Property(std::string name, JavaType type, JavaFieldGetter get,
                           JavaFieldSetter set = {});
    // A static field holding a value, settable unless `isFinal`; its type is the value's unless
    // given (a null value needs the type).
    JavaClassDef& StaticField(std::string name, JavaValue initial, bool isFinal = false);
    JavaClassDef& StaticField(std::string name, JavaType type, JavaValue initial,
                              bool isFinal = false);

    // Typed forms.
    template <class F>
    JavaClassDef& Constructor(F fn);
    template <class F>
    JavaClassDef& Static(std::string name, F fn);
    template <class F>
    JavaClassDef& Method(std::string name, F fn);
    // An instance field bound to a data member of the stand-in.
    template <class Self, class T>
    JavaClassDef& Field(std::string name, T Self::*member, bool isFinal = false);

    const std::string& name() const { return name_; }
    const std::string& superClass() const { return super_; }
    const std::vector<std::string>& interfaces() const { return interfaces_; }
    const std::vector<JavaCtorDef>& constructors() const { return ctors_; }
    const std::vector<JavaMethodDef>& methods() const { return methods_; }
    const std::vector<JavaFieldDef>& fields() const { return fields_; }

  private:
    template <class Self>
    static Self& SelfAs(JavaObject& o, const std::string& className);

    std::string name_;
    std::string super_;
    std::vector<std::string> interfaces_;
    std::vector<JavaCtorDef> ctors_;
    std::vector<JavaMethodDef> methods_;
    std::vector<JavaFieldDef> fields_;
};

// ---------------------------------------------------------------- typed forms

template <class Self>
Self& JavaClassDef::SelfAs(JavaObject& o, const std::string& className) {
    if constexpr (std::is_same_v<Self, JavaObject>) {
        return o;
    } else {
        auto* self = dynamic_cast<Self*>(&o);
        if (!self)
            throw AndroidJavaException("java.lang.IncompatibleClassChangeError",
                                       o.javaClass() + " is not the C++ stand-in of " + className);
        return *self;
    }
}

template <class F>
JavaClassDef& JavaClassDef::Constructor(F fn) {
    using T = detail::Typed<F>;
    auto call = [fn = std::move(fn)](const JavaArgs& args) mutable {
        return T::Invoke(fn, args, static_cast<typename T::Args*>(nullptr)).asObject();
    };
    return Constructor(T::Params(), std::move(call));
}

template <class F>
JavaClassDef& JavaClassDef::Static(std::string name, F fn) {
    using T = detail::Typed<F>;
    auto call = [fn = std::move(fn)](const JavaArgs& args) mutable {
        return T::Invoke(fn, args, static_cast<typename T::Args*>(nullptr));
    };
    return Static(std::move(name), T::Return(), T::Params(), std::move(call));
}

template <class F>
JavaClassDef& JavaClassDef::Method(std::string name, F fn) {
    using T = detail::TypedMethod<F>;
    using Self = std::remove_const_t<typename T::Self>;
    auto call = [fn = std::move(fn), cls = name_](JavaObject& o, const JavaArgs& args) mutable {
        return T::Invoke(fn, SelfAs<Self>(o, cls), args, static_cast<typename T::All*>(nullptr));
    };
    return Method(std::move(name), T::Return(), T::Params(), std::move(call));
}

template <class Self, class T>
JavaClassDef& JavaClassDef::Field(std::string name, T Self::*member, bool isFinal) {
    const std::string cls = name_;
    JavaFieldGetter get = [member, cls](JavaObject& o) {
        return JavaConvert<T>::To(SelfAs<Self>(o, cls).*member);
    };
    JavaFieldSetter set;
    if (!isFinal) {
        set = [member, cls](JavaObject& o, const JavaValue& v) {
            SelfAs<Self>(o, cls).*member = JavaConvert<T>::From(v);
        };
    }
    return Property(std::move(name), JavaConvert<T>::Type(), std::move(get), std::move(set));
}

}  // namespace engine
