/*
 * Gives the Java bridge C++ lambdas to call where an app would have real Java methods.
 * RegisterTestClasses puts four class definitions into JavaClassRegistry: test.Calc holds static
 * methods and fields, and the other three supply objects to construct and pass around. Counter is
 * the C++ object behind both test.Counter and test.SubCounter, and Calc's sum and make take and
 * return it, so an object built through one definition can be handed to another.
 */
#pragma once
// Small stand-in classes the bridge tests call into.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaObject.h"

namespace bridge_test {

// The Java class name is passed in separately from the C++ type, which lets one C++ type stand
// behind two registered Java classes.
class Counter : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "test.Counter";
    explicit Counter(int32_t start = 0, const char* cls = kJavaClass)
        : JavaObject(cls), count(start) {}
    int32_t count;
};

inline void RegisterTestClasses() {
    using engine::JavaClassDef;
    using engine::JavaType;
    using engine::JavaValue;
    using std::string;

    // Each describe overload returns the name of its own parameter type, so the returned string
    // shows which overload was picked. The liar entry spells out its signature because it declares
    // an int result and then returns a string, a mismatch that a deduced signature could not
    // express.
    engine::JavaClassRegistry::Register(
        JavaClassDef("test.Calc")
            .Static("add", [](int32_t a, int32_t b) { return a + b; })
            .Static("add", [](int64_t a, int64_t b) { return a + b; })
            .Static("add", [](double a, double b) { return a + b; })
            .Static("describe", [](int32_t) { return string("int"); })
            .Static("describe", [](int64_t) { return string("long"); })
            .Static("describe", [](double) { return string("double"); })
            .Static("describe", [](std::optional<string>) { return string("String"); })
            .Static("describe", [](JavaValue) { return string("Object"); })
            .Static("describe", [](bool) { return string("boolean"); })
            .Static("onlyLong", [](int64_t v) { return v; })
            .Static("onlyInt", [](int32_t) {})
            .Static("echo", [](JavaValue v) { return v; })
            .Static("nothing", [] { return std::optional<string>(); })
            .Static("greet", [](string name) { return "hello " + name; })
            .Static("sum", [](std::shared_ptr<Counter> a,
                              std::shared_ptr<Counter> b) { return a->count + b->count; })
            .Static("make", [](int32_t start) { return std::make_shared<Counter>(start); })
            .Static("fail",
                    [] {
                        // Carries a Java class name along with its message, while failNative below
                        // throws a plain std::runtime_error that has no Java class.
                        throw engine::AndroidJavaException("java.lang.IllegalStateException",
                                                           "boom");
                    })
            .Static("failNative", [] { throw std::runtime_error("disk on fire"); })
            .Static("liar", JavaType::Int(), {},
                    [](const engine::JavaArgs&) { return JavaValue("not an int"); })
            .StaticField("VERSION", JavaValue("1.2"), true)
            .StaticField("mode", JavaValue(3))
            .StaticField("listener", JavaType::Object("test.Listener"), nullptr));

    // The count field is bound to the same member that increment, get and addTo use, so a change
    // made through the field shows up in the methods and the other way round.
    engine::JavaClassRegistry::Register(
        JavaClassDef("test.Counter")
            .Constructor([] { return std::make_shared<Counter>(); })
            .Constructor([](int32_t start) { return std::make_shared<Counter>(start); })
            .Method("increment", [](Counter& c) { ++c.count; })
            .Method("get", [](Counter& c) { return c.count; })
            .Method("addTo",
                    [](Counter& c, std::shared_ptr<Counter> other) { other->count += c.count; })
            .Field("count", &Counter::count));

    // Inherits Counter's methods and fields, and passes where a Counter is asked for.
    engine::JavaClassRegistry::Register(
        JavaClassDef("test.SubCounter").Extends("test.Counter").Constructor([] {
            // The start value of 100 sets these objects apart from a default Counter, which starts
            // at 0.
            return std::make_shared<Counter>(100, "test.SubCounter");
        }));

    // Has no Extends and builds a bare JavaObject, so it is an object that is not a Counter.
    engine::JavaClassRegistry::Register(JavaClassDef("test.Other").Constructor([] {
        return std::make_shared<engine::JavaObject>("test.Other");
    }));
}

}  // namespace bridge_test
