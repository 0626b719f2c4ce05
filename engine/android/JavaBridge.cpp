#include "engine/android/JavaBridge.h"

#include <fmt/format.h>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/android/CallRecorder.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaObject.h"
#include "engine/android/JavaTypeRules.h"
#include "engine/android/ThreadScratch.h"

namespace engine {
namespace {

using K = JavaType::Kind;
using java_rules::CastResult;
using java_rules::ConvertAll;
using java_rules::Exact;
using java_rules::ReturnCompatible;

std::string StaticWord(bool isStatic) { return isStatic ? "static" : "non-static"; }

// The signature in the message is built from the arguments given and the return type requested,
// not from any candidate, so it shows what the caller asked for.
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

// The text in what completes the sentence: "invoke method 'size'" gives "Attempt to invoke method
// 'size' on a null object reference".
[[noreturn]] void NullReceiver(const std::string& what) {
    throw AndroidJavaException("java.lang.NullPointerException",
                               "Attempt to " + what + " on a null object reference");
}

// Runs a stand-in's code with the call recorded; non-Java exceptions become Java ones.
// The record is made only while the recorder is on.
template <class Make, class Fn>
JavaValue RunRecorded(Make&& make, Fn&& fn) {
    // The entry is built by a callback so that its strings and argument copies cost nothing while
    // the recorder is off. Ticket -1 makes the later Finish do nothing.
    const long ticket = CallRecorder::recording() ? CallRecorder::Begin(make()) : -1;
    try {
        JavaValue result = fn();
        CallRecorder::Finish(ticket, result, {});
        return result;
    } catch (const AndroidJavaException& e) {
        // This handler must come before the one for std::exception, which is a base of
        // AndroidJavaException; otherwise Java exceptions would be wrapped again and lose their
        // Java class.
        CallRecorder::Finish(ticket, {}, e.what());
        throw;
    } catch (const std::exception& e) {
        // A std::exception with the text "bad index" is logged as "java.lang.RuntimeException: bad
        // index" and reaches the caller as that Java exception.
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
    // A method declared void may return anything, because Invoke discards the value.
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

// Shared by static and instance calls; self is null for static ones, and cls serves only for
// messages and the record. Candidates from the whole chain compete in one overload choice, rather
// than class by class.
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
            // Methods whose return type cannot serve the request are dropped before the overload
            // choice. Asking for the wrong type therefore ends in NoSuchMethodError, and such a
            // method cannot make the choice ambiguous.
            if (!ReturnCompatible(m.returnType, ret)) continue;
            found.push_back(&m);
            params.push_back(&m.params);
        }
    }
    const int pick = JavaBridge::ChooseOverload(params, args);
    // A negative pick means that nothing fits or that several fit equally well; only the wording
    // of the error differs.
    if (pick < 0) NoSuchMethod(isStatic, method, cls, args, ret, pick == JavaBridge::kAmbiguous);
    // This refers to the definition in the class, not to the scratch lists, so it stays usable
    // when a nested call clears them.
    const JavaMethodDef& m = *found[static_cast<size_t>(pick)];
    // Arguments of their parameters' types already go to the stand-in as they are.
    JavaArgs widened;
    const bool exact = Exact(args, m.params);
    if (!exact) widened = ConvertAll(args, m.params);
    const JavaArgs& converted = exact ? args : widened;
    JavaValue result = RunRecorded(
        [&] {
            // The record pairs the caller's unconverted arguments with the signature of the chosen
            // method, so a test can see both what was passed and what it resolved to.
            return MakeCall(isStatic ? JavaCallKind::Static : JavaCallKind::Instance, cls, method,
                            JavaSignature(m.params, m.returnType), args, self);
        },
        [&] {
            // Only the instance branch dereferences self, which is null for a static call.
            JavaValue r = isStatic ? m.staticFn(converted) : m.instanceFn(*self, converted);
            // The check runs inside the recorded step, so a wrongly typed answer is logged as an
            // exception of this call.
            CheckDeclared(r, m, cls);
            return m.returnType.kind() == K::Void ? JavaValue() : r;
        });
    return CastResult(result, ret);
}

const JavaFieldDef* FindField(const std::vector<std::shared_ptr<const JavaClassDef>>& chain,
                              const std::string& name, bool isStatic) {
    // The first match in chain order wins. A static and an instance field of the same name do not
    // hide each other, since both conditions must hold.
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
    // A null self selects static access, so Get must reject a null receiver beforehand; otherwise
    // a read through a null reference would look for a static field. WriteField depends on Set in
    // the same way.
    const bool isStatic = self == nullptr;
    const JavaFieldDef* f = FindField(chain, name, isStatic);
    // A field cannot be read as void, so that request is refused whatever ReturnCompatible says
    // about it.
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
    // A value of an unsuitable type is reported like a missing field. The signature shown is the
    // field's own type when it was found, and the value's type otherwise.
    if (!f || !JavaBridge::IsAssignable(value, f->type, true))
        NoSuchField(isStatic, name, cls, f ? f->type : value.SignatureType());
    // A field without a setter counts as final. This is tested before RunRecorded, so a refused
    // write leaves no record.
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
            // A write has no result; the null value only satisfies RunRecorded, whose return is
            // ignored here.
            return JavaValue();
        });
}

}  // namespace

JavaObjectPtr JavaBridge::Construct(const JavaClassDef& cls, const JavaArgs& args) {
    std::vector<const std::vector<JavaType>*> params;
    // Every constructor is added without filtering, so the picked index applies directly to
    // cls.constructors().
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
            // The object must exist and its class must be assignable to the requested one. Failing
            // inside the recorded step puts the error in the log entry of this construction.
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
    // The chain starts from the class the object itself reports, so the lookup does not depend on
    // how the caller obtained the reference.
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
    // No declared method is known at this point, so the signature is derived from the arguments,
    // with any return type. The proxy's answer goes back to Java unchecked and uncast, and a
    // std::exception from a handler arrives there as a RuntimeException.
    return RunRecorded(
        [&] {
            return MakeCall(JavaCallKind::Proxy, proxy->javaInterface(), method,
                            JavaSignature(args, JavaType::Any()), args);
        },
        [&] { return proxy->Invoke(method, args); });
}

}  // namespace engine
