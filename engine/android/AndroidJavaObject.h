#pragma once
// A reference to a Java object, written as the game writes its calls:
//
//   engine::AndroidJavaObject bundle("android.os.Bundle");
//   bundle.Call("putString", key, value);
//   int n = map.Call<int>("size");
//
// The result type names the Java return type asked for: void, bool, int32_t (int), int64_t
// (long), float, double, std::string (a null String reads as ""), std::optional<std::string>,
// AndroidJavaObject (any object; a null reference when Java answers null), JavaValue (whatever
// comes back). Arguments keep their C++ type's Java type: an int is a Java int, an int64_t a
// Java long; numbers whose Java type would be a guess do not compile.
//
// Copies share the one Java object. A missing class, method or field, arguments of the wrong
// types and exceptions of the Java code raise AndroidJavaException.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassDef.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaConvert.h"
#include "engine/android/JavaValue.h"
#include "engine/android/ThreadScratch.h"

namespace engine {

class AndroidJavaObject;
class AndroidJavaClass;

template <>
struct JavaConvert<AndroidJavaObject>;

namespace detail {

JavaValue ToJavaArg(const AndroidJavaObject& o);
JavaValue ToJavaArg(const AndroidJavaClass&) = delete;  // class objects do not cross the bridge
template <class T>
requires(!std::is_base_of_v<AndroidJavaObject, std::remove_cvref_t<T>>) JavaValue ToJavaArg(T&& v) {
    return JavaValue(std::forward<T>(v));
}

// The argument list of one call, lent from this thread's lists kept for calls at the same depth
// (a stand-in may call back across the bridge while its own call is in progress), so that a call
// builds no new list once warm. Objects and proxies are let go when the call returns.
class ArgList {
  public:
    ArgList();
    ~ArgList();
    ArgList(const ArgList&) = delete;
    ArgList& operator=(const ArgList&) = delete;

    template <class... A>
    const JavaArgs& Fill(A&&... args) {
        list_->resize(sizeof...(A));
        [[maybe_unused]] size_t i = 0;
        (((*list_)[i++] = ToJavaArg(std::forward<A>(args))), ...);
        return *list_;
    }

  private:
    struct Lists {
        std::vector<std::unique_ptr<JavaArgs>> byDepth;
        size_t depth = 0;
    };
    ThreadScratch<Lists> scratch_;
    Lists& lists_;
    JavaArgs* list_;
};

template <class T>
JavaType RequestedType() {
    if constexpr (std::is_void_v<T>) {
        return JavaType::Void();
    } else if constexpr (std::is_same_v<T, JavaValue>) {
        return JavaType::Any();
    } else {
        return JavaConvert<T>::Type();
    }
}

template <class T>
T FromResult(const JavaValue& v) {
    if constexpr (!std::is_void_v<T>) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (v.isNull()) return {};
        }
        return JavaConvert<T>::From(v);
    }
}

}  // namespace detail

class AndroidJavaObject {
  public:
    // A null reference.
    AndroidJavaObject() = default;
    // new className(args...)
    template <class... A>
    explicit AndroidJavaObject(const std::string& className, A&&... args)
        : className_(className), class_(JavaClassRegistry::Require(className)) {
        detail::ArgList list;
        object_ = JavaBridge::Construct(*class_, list.Fill(std::forward<A>(args)...));
    }
    // A reference to an instance Java handed over (a result, a callback argument).
    static AndroidJavaObject Wrap(JavaObjectPtr object);

    template <class T = void, class... A>
    T Call(const std::string& method, A&&... args) const {
        detail::ArgList list;
        return detail::FromResult<T>(JavaBridge::Call(
            object_, method, list.Fill(std::forward<A>(args)...), detail::RequestedType<T>()));
    }
    template <class T = void, class... A>
    T CallStatic(const std::string& method, A&&... args) const {
        detail::ArgList list;
        return detail::FromResult<T>(JavaBridge::CallStatic(RequireClass(), method,
                                                            list.Fill(std::forward<A>(args)...),
                                                            detail::RequestedType<T>()));
    }
    template <class T>
    T Get(const std::string& field) const {
        return detail::FromResult<T>(JavaBridge::Get(object_, field, detail::RequestedType<T>()));
    }
    template <class V>
    void Set(const std::string& field, V&& value) const {
        JavaBridge::Set(object_, field, detail::ToJavaArg(std::forward<V>(value)));
    }
    template <class T>
    T GetStatic(const std::string& field) const {
        return detail::FromResult<T>(
            JavaBridge::GetStatic(RequireClass(), field, detail::RequestedType<T>()));
    }
    template <class V>
    void SetStatic(const std::string& field, V&& value) const {
        JavaBridge::SetStatic(RequireClass(), field, detail::ToJavaArg(std::forward<V>(value)));
    }

    bool isNull() const { return object_ == nullptr; }
    explicit operator bool() const { return object_ != nullptr; }
    const JavaObjectPtr& handle() const { return object_; }
    // The stand-in behind the reference, for tests and other stand-ins; null when it is not an X.
    template <class X>
    std::shared_ptr<X> As() const {
        return std::dynamic_pointer_cast<X>(object_);
    }
    // The Java class of the object, or of a class reference.
    const std::string& javaClassName() const { return className_; }
    // Drops the reference (the object lives on while Java or other references hold it).
    void Dispose();

    bool operator==(const AndroidJavaObject& other) const { return object_ == other.object_; }

  protected:
    struct ClassOnly {};
    AndroidJavaObject(ClassOnly, const std::string& className);

  private:
    const JavaClassDef& RequireClass() const;

    std::string className_;
    std::shared_ptr<const JavaClassDef> class_;
    JavaObjectPtr object_;
};

template <>
struct JavaConvert<AndroidJavaObject> {
    static JavaType Type() { return JavaType::Object(); }
    static AndroidJavaObject From(const JavaValue& v);
    static JavaValue To(const AndroidJavaObject& o) { return JavaValue(o.handle()); }
};

}  // namespace engine
