#include "engine/android/JavaBridge.h"

#include <fmt/format.h>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/CallRecorder.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaObject.h"
#include "engine/android/ThreadScratch.h"

namespace engine {
namespace {

using K = JavaType::Kind;
using VK = JavaValue::Kind;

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

bool TypeAssignable(const JavaType& from, const JavaType& to) {
    if (from.isPrimitive() && to.isPrimitive()) return Widens(from.kind(), to.kind());
    if (from.isReference() && to.isReference())
        return JavaClassRegistry::IsAssignable(from.className(), to.className());
    return false;
}

bool MoreSpecific(const std::vector<JavaType>& a, const std::vector<JavaType>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (!TypeAssignable(a[i], b[i])) return false;
    return true;
}

// Whether a method declared to return `declared` can answer a caller who takes `requested`.
bool ReturnCompatible(const JavaType& declared, const JavaType& requested) {
    switch (requested.kind()) {
        case K::Void:
        case K::Any:
            return true;
        case K::Object:
            return declared.isReference() &&
                   (TypeAssignable(declared, requested) || TypeAssignable(requested, declared));
        default:
            if (declared.isPrimitive()) return Widens(declared.kind(), requested.kind());
            // An Object-returning method (a map's get) may hold the boxed value.
            return declared.isReference() &&
                   JavaClassRegistry::IsAssignable(BoxOf(requested.kind()), declared.className());
    }
}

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

// The result as the caller asked for it: a checked cast, as Java casts a returned Object.
JavaValue CastResult(const JavaValue& v, const JavaType& requested) {
    switch (requested.kind()) {
        case K::Void:
            return {};
        case K::Any:
            return v;
        case K::Object:
            if (!JavaBridge::IsAssignable(v, requested, true))
                ThrowClassCast(v.JavaClassName(), requested.className());
            return v;
        default:
            if (v.isNull())
                throw AndroidJavaException(
                    "java.lang.NullPointerException",
                    "Attempt to unbox a null value into " + requested.JavaName());
            if (!v.isPrimitive() || !Widens(KindOf(v.kind()), requested.kind()))
                ThrowClassCast(v.JavaClassName(), requested.JavaName());
            return Widen(v, requested.kind());
    }
}

std::string StaticWord(bool isStatic) { return isStatic ? "static" : "non-static"; }

[[noreturn]] void NoSuchMethod(bool isStatic, const std::string& method, const std::string& cls,
                               const JavaArgs& args, const JavaType& ret, bool ambiguous) {
    throw AndroidJavaException(
        "java.lang.NoSuchMethodError",
        fmt::format("{} {} method with name='{}' signature='{}' in class {}",
                    ambiguous ? "ambiguous" : "no", StaticWord(isStatic), method,
                    JavaSignature(args, ret), JavaClassDescriptor(cls)));
}

[[noreturn]] void NoSuchField(bool isStatic, const std::string& field, const std::string& cls,
                              const JavaType& type) {
    throw AndroidJavaException(
        "java.lang.NoSuchFieldError",
        fmt::format("no {} field with name='{}' signature='{}' in class {}", StaticWord(isStatic),
                    field, type.Descriptor(), JavaClassDescriptor(cls)));
}

[[noreturn]] void NullReceiver(const std::string& what) {
    throw AndroidJavaException("java.lang.NullPointerException",
                               "Attempt to " + what + " on a null object reference");
}

JavaArgs ConvertAll(const JavaArgs& args, const std::vector<JavaType>& params) {
    JavaArgs out;
    out.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i)
        out.push_back(JavaBridge::ConvertArgument(args[i], params[i]));
    return out;
}

// Whether no argument needs widening to its parameter's type.
bool Exact(const JavaArgs& args, const std::vector<JavaType>& params) {
    for (size_t i = 0; i < args.size(); ++i)
        if (params[i].isPrimitive() &&
            !(args[i].isPrimitive() && KindOf(args[i].kind()) == params[i].kind()))
            return false;
    return true;
}

// Runs a stand-in's code with the call recorded; non-Java exceptions become Java ones.
// The record is made only while the recorder is on.
template <class Make, class Fn>
JavaValue RunRecorded(Make&& make, Fn&& fn) {
    const long ticket = CallRecorder::recording() ? CallRecorder::Begin(make()) : -1;
    try {
        JavaValue result = fn();
        CallRecorder::Finish(ticket, result, {});
        return result;
    } catch (const AndroidJavaException& e) {
        CallRecorder::Finish(ticket, {}, e.what());
        throw;
    } catch (const std::exception& e) {
        CallRecorder::Finish(ticket, {}, std::string("java.lang.RuntimeException: ") + e.what());
        throw AndroidJavaException("java.lang.RuntimeException", e.what());
    }
}

JavaCall MakeCall(JavaCallKind kind, std::string cls, std::string member, std::string signature,
                  JavaArgs args, JavaObjectPtr target = nullptr) {
    JavaCall c;
    c.kind = kind;
    c.className = std::move(cls);
    c.member = std::move(member);
    c.signature = std::move(signature);
    c.args = std::move(args);
    c.target = std::move(target);
    return c;
}

// A stand-in answering with a value of another type than it declared is a fault of the stand-in;
// it is reported rather than passed on.
void CheckDeclared(const JavaValue& result, const JavaMethodDef& m, const std::string& cls) {
    if (m.returnType.kind() == K::Void || JavaBridge::IsAssignable(result, m.returnType, true))
        return;
    throw AndroidJavaException(
        "java.lang.IllegalStateException",
        fmt::format("stand-in {}.{} returned {} where {} is declared", cls, m.name,
                    result.JavaClassName(), m.returnType.JavaName()));
}

struct Candidates {
    std::vector<const JavaMethodDef*> found;
    std::vector<const std::vector<JavaType>*> params;
};

JavaValue Invoke(const std::vector<std::shared_ptr<const JavaClassDef>>& chain, bool isStatic,
                 const std::string& cls, const JavaObjectPtr& self, const std::string& method,
                 const JavaArgs& args, const JavaType& ret) {
    // The candidates are read before the stand-in runs, so a call it makes may reuse the room.
    ThreadScratch<Candidates> scratch;
    auto& [found, params] = scratch.Get();
    found.clear();
    params.clear();
    for (const auto& def : chain) {
        if (!def) continue;
        for (const auto& m : def->methods()) {
            if (m.isStatic != isStatic || m.name != method) continue;
            if (!ReturnCompatible(m.returnType, ret)) continue;
            found.push_back(&m);
            params.push_back(&m.params);
        }
    }
    const int pick = JavaBridge::ChooseOverload(params, args);
    if (pick < 0) NoSuchMethod(isStatic, method, cls, args, ret, pick == JavaBridge::kAmbiguous);
    const JavaMethodDef& m = *found[static_cast<size_t>(pick)];
    // Arguments of their parameters' types already go to the stand-in as they are.
    JavaArgs widened;
    const bool exact = Exact(args, m.params);
    if (!exact) widened = ConvertAll(args, m.params);
    const JavaArgs& converted = exact ? args : widened;
    JavaValue result = RunRecorded(
        [&] {
            return MakeCall(isStatic ? JavaCallKind::Static : JavaCallKind::Instance, cls, method,
                            JavaSignature(m.params, m.returnType), args, self);
        },
        [&] {
            JavaValue r = isStatic ? m.staticFn(converted) : m.instanceFn(*self, converted);
            CheckDeclared(r, m, cls);
            return m.returnType.kind() == K::Void ? JavaValue() : r;
        });
    return CastResult(result, ret);
}

const JavaFieldDef* FindField(const std::vector<std::shared_ptr<const JavaClassDef>>& chain,
                              const std::string& name, bool isStatic) {
    for (const auto& def : chain) {
        if (!def) continue;
        for (const auto& f : def->fields())
            if (f.name == name && f.isStatic == isStatic) return &f;
    }
    return nullptr;
}

JavaValue ReadField(const std::vector<std::shared_ptr<const JavaClassDef>>& chain,
                    const std::string& cls, const JavaObjectPtr& self, const std::string& name,
                    const JavaType& type) {
    const bool isStatic = self == nullptr;
    const JavaFieldDef* f = FindField(chain, name, isStatic);
    if (!f || !ReturnCompatible(f->type, type) || type.kind() == K::Void)
        NoSuchField(isStatic, name, cls, type);
    JavaValue v = RunRecorded(
        [&] {
            return MakeCall(isStatic ? JavaCallKind::GetStatic : JavaCallKind::GetField, cls, name,
                            f->type.Descriptor(), {}, self);
        },
        [&] { return isStatic ? f->staticGet() : f->get(*self); });
    return CastResult(v, type);
}

void WriteField(const std::vector<std::shared_ptr<const JavaClassDef>>& chain,
                const std::string& cls, const JavaObjectPtr& self, const std::string& name,
                const JavaValue& value) {
    const bool isStatic = self == nullptr;
    const JavaFieldDef* f = FindField(chain, name, isStatic);
    if (!f || !JavaBridge::IsAssignable(value, f->type, true))
        NoSuchField(isStatic, name, cls, f ? f->type : value.SignatureType());
    if (isStatic ? !f->staticSet : !f->set)
        throw AndroidJavaException("java.lang.IllegalAccessException",
                                   "Cannot set final field " + cls + "." + name);
    const JavaValue converted = JavaBridge::ConvertArgument(value, f->type);
    RunRecorded(
        [&] {
            return MakeCall(isStatic ? JavaCallKind::SetStatic : JavaCallKind::SetField, cls, name,
                            f->type.Descriptor(), {value}, self);
        },
        [&] {
            if (isStatic) {
                f->staticSet(converted);
            } else {
                f->set(*self, converted);
            }
            return JavaValue();
        });
}

}  // namespace

bool JavaBridge::IsAssignable(const JavaValue& v, const JavaType& type, bool allowBoxing) {
    switch (type.kind()) {
        case K::Any:
            return true;
        case K::Void:
            return false;
        case K::Object:
            switch (v.kind()) {
                case VK::Null:
                    return true;
                case VK::Object:
                case VK::String:
                case VK::Proxy:
                    return JavaClassRegistry::IsAssignable(v.JavaClassName(), type.className());
                default:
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

int JavaBridge::ChooseOverload(const std::vector<const std::vector<JavaType>*>& candidates,
                               const JavaArgs& args) {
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
        if (any) return kAmbiguous;
    }
    return kNone;
}

JavaObjectPtr JavaBridge::Construct(const JavaClassDef& cls, const JavaArgs& args) {
    std::vector<const std::vector<JavaType>*> params;
    for (const auto& c : cls.constructors())
        params.push_back(&c.params);
    const int pick = ChooseOverload(params, args);
    if (pick < 0)
        NoSuchMethod(false, "<init>", cls.name(), args, JavaType::Void(), pick == kAmbiguous);
    const JavaCtorDef& ctor = cls.constructors()[static_cast<size_t>(pick)];
    const JavaArgs converted = ConvertAll(args, ctor.params);
    JavaValue made = RunRecorded(
        [&] {
            return MakeCall(JavaCallKind::Constructor, cls.name(), "<init>",
                            JavaSignature(ctor.params, JavaType::Void()), args);
        },
        [&] {
            JavaObjectPtr o = ctor.fn(converted);
            if (!o || !JavaClassRegistry::IsAssignable(o->javaClass(), cls.name()))
                throw AndroidJavaException("java.lang.IllegalStateException",
                                           "stand-in constructor of " + cls.name() + " made " +
                                               (o ? o->javaClass() : std::string("nothing")));
            return JavaValue(o);
        });
    return made.asObject();
}

JavaValue JavaBridge::CallStatic(const JavaClassDef& cls, const std::string& method,
                                 const JavaArgs& args, const JavaType& returnType) {
    return Invoke(*JavaClassRegistry::Chain(cls.name()), true, cls.name(), nullptr, method, args,
                  returnType);
}

JavaValue JavaBridge::Call(const JavaObjectPtr& self, const std::string& method,
                           const JavaArgs& args, const JavaType& returnType) {
    if (!self) NullReceiver("invoke method '" + method + "'");
    return Invoke(*JavaClassRegistry::Chain(self->javaClass()), false, self->javaClass(), self,
                  method, args, returnType);
}

JavaValue JavaBridge::GetStatic(const JavaClassDef& cls, const std::string& field,
                                const JavaType& type) {
    return ReadField(*JavaClassRegistry::Chain(cls.name()), cls.name(), nullptr, field, type);
}

void JavaBridge::SetStatic(const JavaClassDef& cls, const std::string& field,
                           const JavaValue& value) {
    WriteField(*JavaClassRegistry::Chain(cls.name()), cls.name(), nullptr, field, value);
}

JavaValue JavaBridge::Get(const JavaObjectPtr& self, const std::string& field,
                          const JavaType& type) {
    if (!self) NullReceiver("read field '" + field + "'");
    return ReadField(*JavaClassRegistry::Chain(self->javaClass()), self->javaClass(), self, field,
                     type);
}

void JavaBridge::Set(const JavaObjectPtr& self, const std::string& field, const JavaValue& value) {
    if (!self) NullReceiver("write to field '" + field + "'");
    WriteField(*JavaClassRegistry::Chain(self->javaClass()), self->javaClass(), self, field, value);
}

JavaValue JavaBridge::CallProxy(const JavaProxyPtr& proxy, const std::string& method,
                                const JavaArgs& args) {
    if (!proxy) NullReceiver("invoke interface method '" + method + "'");
    return RunRecorded(
        [&] {
            return MakeCall(JavaCallKind::Proxy, proxy->javaInterface(), method,
                            JavaSignature(args, JavaType::Any()), args);
        },
        [&] { return proxy->Invoke(method, args); });
}

}  // namespace engine
