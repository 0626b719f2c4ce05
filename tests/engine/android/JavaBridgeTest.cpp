#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/CallRecorder.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/testing/Harness.h"
#include "tests/engine/android/TestClasses.h"

using namespace engine;
using bridge_test::Counter;

namespace {

// Relies on members being built in the order they are declared: were calc above registered_, its
// constructor would look for a class not yet registered and throw ClassNotFoundException.
class JavaBridgeTest : public test::EngineTest {
  protected:
    // The harness has reset everything by now; the classes go in before `calc` looks one up.
    struct Registered {
        Registered() { bridge_test::RegisterTestClasses(); }
    } registered_;
    AndroidJavaClass calc{"test.Calc"};
};

// What Java would choose among overloads, from the argument types alone.
TEST_F(JavaBridgeTest, OverloadsAreChosenByArgumentTypesAsJavaDoes) {
    AndroidJavaObject counter("test.Counter");
    // The described overload answers with the name of its own parameter type, so comparing call's
    // result with chosen shows which one was picked; what only labels a failure.
    struct Case {
        const char* what;
        std::function<std::string()> call;
        const char* chosen;
    };
    const std::vector<Case> cases = {
        {"int", [&] { return calc.CallStatic<std::string>("describe", 5); }, "int"},
        {"long", [&] { return calc.CallStatic<std::string>("describe", int64_t{5}); }, "long"},
        {"float widens to double", [&] { return calc.CallStatic<std::string>("describe", 2.5f); },
         "double"},
        {"double", [&] { return calc.CallStatic<std::string>("describe", 2.5); }, "double"},
        {"boolean", [&] { return calc.CallStatic<std::string>("describe", true); }, "boolean"},
        {"String over Object", [&] { return calc.CallStatic<std::string>("describe", "x"); },
         "String"},
        {"null takes the most specific reference",
         [&] { return calc.CallStatic<std::string>("describe", nullptr); }, "String"},
        {"an object", [&] { return calc.CallStatic<std::string>("describe", counter); }, "Object"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.chosen) << c.what;

    EXPECT_EQ(calc.CallStatic<int>("add", 2, 3), 5);
    // 2 to the 40th does not fit in 32 bits, so a correct sum shows that neither the arguments nor
    // the result passed through an int.
    EXPECT_EQ(calc.CallStatic<int64_t>("add", int64_t{1} << 40, int64_t{1}),
              (int64_t{1} << 40) + 1);
    // A mixed call: the int 2 is widened to meet the double parameter, giving 0.5 + 2 = 2.5.
    EXPECT_DOUBLE_EQ(calc.CallStatic<double>("add", 0.5, 2), 2.5);
    // An int argument widens to a long parameter when no int overload exists.
    EXPECT_EQ(calc.CallStatic<int64_t>("onlyLong", 7), 7);
    EXPECT_EQ(calc.CallStatic<std::string>("greet", std::string("Ann")), "hello Ann");
}

TEST_F(JavaBridgeTest, ResultsComeBackAsTheCallerAsks) {
    // The same null result in three forms: a plain string cannot express null and becomes empty,
    // while an optional and a JavaValue keep the difference.
    EXPECT_EQ(calc.CallStatic<std::string>("nothing"), "");
    EXPECT_EQ(calc.CallStatic<std::optional<std::string>>("nothing"), std::nullopt);
    EXPECT_TRUE(calc.CallStatic<JavaValue>("nothing").isNull());

    // An Object result is cast to what the caller takes, as Java casts it.
    EXPECT_EQ(calc.CallStatic<std::string>("echo", "text"), "text");
    EXPECT_EQ(calc.CallStatic<int>("echo", 4), 4);
    // The boxed value is an Integer, and it is widened when the caller asks for a long.
    EXPECT_EQ(calc.CallStatic<int64_t>("echo", 4), 4);
    EXPECT_TRUE(calc.CallStatic<AndroidJavaObject>("echo", nullptr).isNull());

    AndroidJavaObject made = calc.CallStatic<AndroidJavaObject>("make", 41);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made.javaClassName(), "test.Counter");
    made.Call("increment");
    // The object starts at 41 and one increment makes it 42, read first through a Java method and
    // then, below, straight from the C++ object behind it.
    EXPECT_EQ(made.Call<int>("get"), 42);
    EXPECT_EQ(made.As<Counter>()->count, 42);
    calc.CallStatic("make", 1);  // a result may be ignored
}

TEST_F(JavaBridgeTest, ObjectsCarryStateFieldsAndInheritance) {
    AndroidJavaObject a("test.Counter", 2);
    AndroidJavaObject b("test.SubCounter");
    // Copying the wrapper copies a reference, not the object, so the increment through alias takes
    // the count seen through a from 2 to 3.
    AndroidJavaObject alias = a;  // the same Java object
    alias.Call("increment");
    EXPECT_EQ(a.Get<int>("count"), 3);
    a.Set("count", 10);
    EXPECT_EQ(alias.Call<int>("get"), 10);

    // A subclass instance passes where its super class is asked for, and inherits its methods.
    EXPECT_EQ(calc.CallStatic<int>("sum", a, b), 110);
    b.Call("addTo", a);
    EXPECT_EQ(a.Call<int>("get"), 110);
    // Only the start is compared, since what follows the @ differs from object to object.
    EXPECT_EQ(b.Call<std::string>("toString").rfind("test.SubCounter@", 0), 0u);
    EXPECT_TRUE(a.Call<bool>("equals", alias));
    EXPECT_FALSE(a.Call<bool>("equals", b));

    EXPECT_EQ(calc.GetStatic<std::string>("VERSION"), "1.2");
    calc.SetStatic("mode", 9);
    // A second handle, with the name written with a slash, sees the value set through the first:
    // both spellings lead to one class and its one set of static fields.
    EXPECT_EQ(AndroidJavaClass("test/Calc").GetStatic<int>("mode"), 9);
    EXPECT_TRUE(calc.GetStatic<AndroidJavaObject>("listener").isNull());

    // Dispose lets go of this wrapper's reference alone; alias still holds the object, with its
    // count of 110.
    a.Dispose();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(alias.Call<int>("get"), 110);
}

TEST_F(JavaBridgeTest, FailuresRaiseJavaExceptionsWithJavaMessages) {
    AndroidJavaObject counter("test.Counter");
    AndroidJavaObject other("test.Other");
    // Default-constructed, so it refers to no object; the case that calls through it expects a
    // NullPointerException.
    AndroidJavaObject none;
    // javaClass is matched against the exception's class and message against its full text, which
    // starts with that class name again.
    struct Case {
        std::function<void()> call;
        const char* javaClass;
        const char* message;
    };
    // The signature in a lookup failure is built from what the caller passed and asked for, not
    // from any declared method. For example, missing called with "a" and 1 and no result type
    // gives (Ljava/lang/String;I)V, and asking add for a bool turns the ending into Z. Lookup
    // failures come before the method runs; fail, failNative and liar are found and run, and go
    // wrong inside or on returning.
    const std::vector<Case> cases = {
        {[] { AndroidJavaClass("com.example.Missing"); }, "java.lang.ClassNotFoundException",
         "java.lang.ClassNotFoundException: com.example.Missing"},
        {[] { AndroidJavaObject("com.example.Missing", 1); }, "java.lang.ClassNotFoundException",
         "java.lang.ClassNotFoundException: com.example.Missing"},
        {[&] { calc.CallStatic("missing", "a", 1); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no static method with name='missing' "
         "signature='(Ljava/lang/String;I)V' in class Ltest/Calc;"},
        // A long never narrows to an int parameter.
        {[&] { calc.CallStatic<int>("add", int64_t{2}, 3); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no static method with name='add' signature='(JI)I' in "
         "class Ltest/Calc;"},
        {[&] { calc.CallStatic("onlyInt", int64_t{2}); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no static method with name='onlyInt' signature='(J)V' in "
         "class Ltest/Calc;"},
        // The return type asked for is part of the lookup.
        {[&] { calc.CallStatic<bool>("add", 1, 2); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no static method with name='add' signature='(II)Z' in "
         "class Ltest/Calc;"},
        {[&] { calc.CallStatic<int>("sum", counter, other); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no static method with name='sum' "
         "signature='(Ltest/Counter;Ltest/Other;)I' in class Ltest/Calc;"},
        {[&] { counter.CallStatic<int>("get"); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no static method with name='get' signature='()I' in "
         "class Ltest/Counter;"},
        {[&] { counter.Call<int>("add", 1, 2); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no non-static method with name='add' signature='(II)I' "
         "in class Ltest/Counter;"},
        {[] { AndroidJavaObject("test.Counter", "x"); }, "java.lang.NoSuchMethodError",
         "java.lang.NoSuchMethodError: no non-static method with name='<init>' "
         "signature='(Ljava/lang/String;)V' in class Ltest/Counter;"},
        {[&] { calc.GetStatic<int>("VERSION"); }, "java.lang.NoSuchFieldError",
         "java.lang.NoSuchFieldError: no static field with name='VERSION' signature='I' in "
         "class Ltest/Calc;"},
        {[&] { counter.Get<int>("missing"); }, "java.lang.NoSuchFieldError",
         "java.lang.NoSuchFieldError: no non-static field with name='missing' signature='I' in "
         "class Ltest/Counter;"},
        {[&] { calc.SetStatic("VERSION", "2.0"); }, "java.lang.IllegalAccessException",
         "java.lang.IllegalAccessException: Cannot set final field test.Calc.VERSION"},
        {[&] { calc.SetStatic("mode", "text"); }, "java.lang.NoSuchFieldError",
         "java.lang.NoSuchFieldError: no static field with name='mode' signature='I' in class "
         "Ltest/Calc;"},
        {[&] { calc.CallStatic("greet", nullptr); }, "java.lang.NullPointerException",
         "java.lang.NullPointerException: Attempt to use a null java.lang.String"},
        {[&] { none.Call("increment"); }, "java.lang.NullPointerException",
         "java.lang.NullPointerException: Attempt to invoke method 'increment' on a null object "
         "reference"},
        {[&] { calc.CallStatic<std::string>("echo", 5); }, "java.lang.ClassCastException",
         "java.lang.ClassCastException: java.lang.Integer cannot be cast to java.lang.String"},
        {[&] { calc.CallStatic("fail"); }, "java.lang.IllegalStateException",
         "java.lang.IllegalStateException: boom"},
        {[&] { calc.CallStatic("failNative"); }, "java.lang.RuntimeException",
         "java.lang.RuntimeException: disk on fire"},
        {[&] { calc.CallStatic<int>("liar"); }, "java.lang.IllegalStateException",
         "java.lang.IllegalStateException: stand-in test.Calc.liar returned java.lang.String "
         "where int is declared"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reports the missing exception without stopping the loop, so one bad case does not
            // hide the ones after it.
            ADD_FAILURE() << "no exception, expected: " << c.message;
        } catch (const AndroidJavaException& e) {
            // The class is checked apart from the text because callers may branch on it without
            // parsing the message.
            EXPECT_EQ(e.javaClass(), c.javaClass);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(JavaBridgeTest, TheRecorderKeepsCallsInOrderWithTheirArgumentsAsPassed) {
    AndroidJavaObject counter("test.Counter");  // before recording: not kept
    // Everything from here to Stop is recorded in the order it is made: method calls, field reads,
    // field writes and constructions alike.
    CallRecorder::Start();
    calc.CallStatic<int64_t>("onlyLong", 7);
    // An empty optional string is passed as a null, and is shown as null in the record.
    calc.CallStatic<std::string>("describe", std::optional<std::string>());
    counter.Call("increment");
    counter.Set("count", 5);
    calc.GetStatic<int>("mode");
    AndroidJavaObject made("test.Counter", 3);
    // This call finds no method and leaves no entry, whereas fail below is found, runs and throws,
    // so it is recorded with its exception. That is why eight attempts give seven records.
    EXPECT_THROW(calc.CallStatic("missing"), AndroidJavaException);
    EXPECT_THROW(calc.CallStatic("fail"), AndroidJavaException);
    CallRecorder::Stop();
    // Made after Stop, so it must not appear, while the calls recorded before remain readable.
    calc.CallStatic<int>("add", 1, 1);

    const auto calls = CallRecorder::Calls();
    std::vector<std::string> shown;
    for (const auto& c : calls)
        shown.push_back(c.ToString());
    // Object ids are given out at run time, so the expected text is built from the counter's
    // actual id.
    const std::string id = std::to_string(counter.handle()->javaId());
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "test.Calc.onlyLong(7)",
                         "test.Calc.describe(null)",
                         "test.Counter#" + id + ".increment()",
                         "test.Counter#" + id + ".count = 5",
                         "test.Calc.mode",
                         "new test.Counter(3)",
                         "test.Calc.fail()",
                     }));
    // Fatal on purpose: the checks below index up to calls[6], which would run past the end of a
    // shorter list.
    ASSERT_EQ(calls.size(), 7u);
    // The argument keeps the type the caller gave; the signature is the method's.
    EXPECT_EQ(calls[0].args[0].kind(), JavaValue::Kind::Int);
    // The int 7 was widened to reach a long parameter. The record keeps both sides: the argument
    // stays an Int, while the signature has J and the result is a long.
    EXPECT_EQ(calls[0].signature, "(J)J");
    EXPECT_EQ(calls[0].result, JavaValue(int64_t{7}));
    EXPECT_EQ(calls[0].kind, JavaCallKind::Static);
    EXPECT_EQ(calls[2].kind, JavaCallKind::Instance);
    // The record refers to the same object the wrapper holds, so a call can be tied to its target
    // and not just to a class name.
    EXPECT_EQ(calls[2].target, counter.handle());
    EXPECT_EQ(calls[5].kind, JavaCallKind::Constructor);
    EXPECT_EQ(calls[5].member, "<init>");
    EXPECT_EQ(calls[6].exception, "java.lang.IllegalStateException: boom");
    EXPECT_EQ(CallRecorder::Calls("describe", "test.Calc").size(), 1u);

    CallRecorder::Clear();
    EXPECT_TRUE(CallRecorder::Calls().empty());
}

TEST_F(JavaBridgeTest, AResetLeavesOnlyTheBuiltInClasses) {
    CallRecorder::Start();
    calc.CallStatic<int>("add", 1, 1);
    // calc outlives this reset as a C++ object, but its class is gone from the registry, so the
    // test makes no further call through it.
    ResetAll();
    EXPECT_FALSE(JavaClassRegistry::Has("test.Calc"));
    EXPECT_TRUE(JavaClassRegistry::Has("java.lang.Object"));
    // The reset both stops the recording begun above and drops the call it had kept.
    EXPECT_FALSE(CallRecorder::recording());
    EXPECT_TRUE(CallRecorder::Calls().empty());
    EXPECT_THROW(AndroidJavaClass("test.Calc"), AndroidJavaException);
}

// The bridge keeps what it learnt of a class (its super classes, its argument lists) between
// calls; none of it may outlive a change of the classes or the call it served.
TEST_F(JavaBridgeTest, WhatTheBridgeKeepsBetweenCallsFollowsTheClassesAndLetsArgumentsGo) {
    // Goes first so that the bridge has already resolved add once; only then can the replacement
    // below reveal a stale lookup, which would give 5 again and not 2 * 3 = 6.
    EXPECT_EQ(calc.CallStatic<int>("add", 2, 3), 5);
    // A class replaced under the same name is what the next call meets, super classes included.
    JavaClassRegistry::Register(
        JavaClassDef("test.Calc").Static("add", [](int32_t a, int32_t b) { return a * b; }));
    EXPECT_EQ(calc.CallStatic<int>("add", 2, 3), 6);
    // origin is declared on the super class alone, so the call through test.Calc reaches 7 only by
    // following the new Extends link.
    JavaClassRegistry::Register(JavaClassDef("test.Base").Static("origin", [] { return 7; }));
    JavaClassRegistry::Register(JavaClassDef("test.Calc").Extends("test.Base"));
    EXPECT_EQ(calc.CallStatic<int>("origin"), 7);
    // Removing the super class changes what test.Calc inherits although test.Calc itself is
    // untouched, so a remembered chain of super classes must be dropped here too.
    JavaClassRegistry::Unregister("test.Base");
    EXPECT_THROW(calc.CallStatic<int>("origin"), AndroidJavaException);

    // A call made by a stand-in while its own call is in progress keeps both argument lists.
    JavaClassRegistry::Register(
        JavaClassDef("test.Outer").Static("wrap", [](std::string inner, int32_t n) {
            // inner and n are read only after this nested call. If it reused the outer call's
            // argument storage, they would no longer hold "x" and 4.
            const std::string nested =
                AndroidJavaClass("test.Calc")
                    .CallStatic<std::string>("twice",
                                             std::string("a longer text than any short string"));
            return inner + "/" + std::to_string(n) + "/" + nested;
        }));
    // Registered after test.Outer, which does no harm: wrap looks test.Calc up by name each time
    // it runs. twice appends the first character of its text, hence the "stringa" at the end of
    // the expected result.
    JavaClassRegistry::Register(JavaClassDef("test.Calc").Static("twice", [](std::string s) {
        return s + s.substr(0, 1);
    }));
    // The second round runs with whatever the bridge kept from the first, so leftovers from an
    // earlier call would show as a wrong result.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(AndroidJavaClass("test.Outer").CallStatic<std::string>("wrap", "x", 4),
                  "x/4/a longer text than any short stringa");

    // An object passed along is the caller's again once the call returns.
    std::weak_ptr<JavaObject> passed;
    {
        // The inner scope destroys both wrappers at its end. From then on, only a reference kept
        // by the bridge could hold the object alive.
        AndroidJavaObject counter("test.Counter", 1);
        passed = counter.handle();
        AndroidJavaObject other("test.Counter", 2);
        // counter travels as an argument here, which is what could leave a reference behind in a
        // kept argument list.
        EXPECT_FALSE(other.Call<bool>("equals", counter));
    }
    // The weak pointer adds no owner of its own, so it expires exactly when the last strong
    // reference is gone.
    EXPECT_TRUE(passed.expired());
}

}  // namespace
