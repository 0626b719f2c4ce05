/*
 * Implements the parts of a Java reference that need no template: lending argument lists, wrapping
 * instances handed over by Java and resolving the class for static access. Instance calls need
 * only the object, while static ones go through RequireClass, which demands a class definition.
 * Argument lists form a stack per thread, so they must be released in reverse order of creation.
 */
#include "engine/android/AndroidJavaObject.h"

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaClassRegistry.h"

#include <memory>
#include <vector>

namespace engine {

namespace detail {
JavaValue ToJavaArg(const AndroidJavaObject& o) { return JavaValue(o.handle()); }

ArgList::ArgList() : lists_(scratch_.Get()) {
    // The outermost call uses index 0, and a call made while it runs uses index 1. Lists sit
    // behind pointers, so growing the vector leaves an outer call's list where it is.
    if (lists_.depth == lists_.byDepth.size())
        lists_.byDepth.push_back(std::make_unique<JavaArgs>());
    list_ = lists_.byDepth[lists_.depth++].get();
}

ArgList::~ArgList() {
    // Texts keep their room for the next call; what holds a Java object does not keep it alive.
    for (JavaValue& v : *list_)
        if (v.kind() == JavaValue::Kind::Object || v.kind() == JavaValue::Kind::Proxy)
            v = JavaValue();
    --lists_.depth;
}
}  // namespace detail

AndroidJavaObject AndroidJavaObject::Wrap(JavaObjectPtr object) {
    AndroidJavaObject o;
    if (!object) return o;
    o.className_ = object->javaClass();
    // A null definition is kept here: static access then fails in RequireClass, while instance
    // calls go by the object alone.
    o.class_ = JavaClassRegistry::Find(o.className_);
    o.object_ = std::move(object);
    return o;
}

AndroidJavaObject::AndroidJavaObject(ClassOnly, const std::string& className)
    : className_(className), class_(JavaClassRegistry::Require(className)) {}

const JavaClassDef& AndroidJavaObject::RequireClass() const {
    if (!class_) {
        if (className_.empty())
            throw AndroidJavaException("java.lang.NullPointerException",
                                       "Attempt to use a static member through a null reference");
        throw AndroidJavaException("java.lang.ClassNotFoundException", className_);
    }
    return *class_;
}

void AndroidJavaObject::Dispose() {
    object_.reset();
    class_.reset();
    className_.clear();
}

AndroidJavaObject JavaConvert<AndroidJavaObject>::From(const JavaValue& v) {
    if (v.isNull()) return {};
    if (v.kind() != JavaValue::Kind::Object)
        ThrowClassCast(v.JavaClassName(),
                       "an object reference (take it as std::string or "
                       "JavaValue)");
    return AndroidJavaObject::Wrap(v.asObject());
}

}  // namespace engine
