#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/CallRecorder.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/testing/Harness.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/android/Bundle.h"
#include "plugins/android/HashMap.h"

using namespace engine;
using plugins::android::Bundle;
using plugins::android::HashMap;

namespace {

class CollectionsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        // A Java library taking the collections as arguments, as an SDK's logging calls do.
        JavaClassRegistry::Register(
            JavaClassDef("test.Sink")
                .Static("logEvent",
                        [](int32_t, std::shared_ptr<Bundle> b) {
                            // A Java null arrives as an empty pointer, so it is checked before
                            // use.
                            return b ? b->ToJavaString() : std::string("null");
                        })
                .Static("logMap", JavaType::String(), {JavaType::Object("java.util.Map")},
                        [](const JavaArgs& a) { return JavaValue(a[0].ToJavaString()); }));
    }
};

TEST_F(CollectionsTest, ABundleKeepsEachValueWithItsType) {
    AndroidJavaObject bundle("android.os.Bundle");
    bundle.Call("putString", "name_s", "Play");
    bundle.Call("putInt", "position_x_l", 3);
    // 2^40 does not fit in 32 bits, so a long cut down to an int on the way would show.
    bundle.Call("putLong", "time_l", int64_t{1} << 40);
    bundle.Call("putFloat", "ratio", 0.25f);
    bundle.Call("putDouble", "price", 1.5);
    bundle.Call("putBoolean", "ok", true);
    bundle.Call("putInt", "position_x_l", 4);  // replaces, keeps its place

    EXPECT_EQ(bundle.Call<std::string>("getString", "name_s"), "Play");
    EXPECT_EQ(bundle.Call<int>("getInt", "position_x_l"), 4);
    EXPECT_EQ(bundle.Call<int64_t>("getLong", "time_l"), int64_t{1} << 40);
    EXPECT_EQ(bundle.Call<float>("getFloat", "ratio"), 0.25f);
    EXPECT_EQ(bundle.Call<double>("getDouble", "price"), 1.5);
    EXPECT_TRUE(bundle.Call<bool>("getBoolean", "ok"));
    // Seven puts but six keys, since position_x_l was put twice.
    EXPECT_EQ(bundle.Call<int>("size"), 6);

    // Another type, or no key, reads as the default.
    EXPECT_EQ(bundle.Call<int>("getInt", "name_s"), 0);
    // time_l holds a long, so getInt does not convert it and answers the default passed in, -1.
    EXPECT_EQ(bundle.Call<int>("getInt", "time_l", -1), -1);
    // Reading does not widen: the stored int 4 is not given out as a long, although putLong
    // accepts an int.
    EXPECT_EQ(bundle.Call<int64_t>("getLong", "position_x_l"), 0);
    // Reading into an optional tells a Java null apart from an empty string.
    EXPECT_EQ(bundle.Call<std::optional<std::string>>("getString", "missing"), std::nullopt);
    EXPECT_EQ(bundle.Call<std::string>("getString", "missing", "dflt"), "dflt");
    EXPECT_FALSE(bundle.Call<bool>("containsKey", "missing"));

    const auto b = bundle.As<Bundle>();
    ASSERT_TRUE(b);
    std::vector<std::string> keys;
    for (const auto& [k, v] : b->entries())
        keys.push_back(k);
    // position_x_l is still second, although its value was replaced after all the others were put.
    EXPECT_EQ(keys, (std::vector<std::string>{"name_s", "position_x_l", "time_l", "ratio", "price",
                                              "ok"}));
    EXPECT_EQ(b->Find("position_x_l")->kind(), JavaValue::Kind::Int);
    EXPECT_EQ(b->Find("time_l")->kind(), JavaValue::Kind::Long);

    // The copy has its own entries, so removing name_s from the source leaves it in the copy.
    AndroidJavaObject copy("android.os.Bundle", bundle);
    bundle.Call("remove", "name_s");
    EXPECT_FALSE(bundle.Call<bool>("containsKey", "name_s"));
    EXPECT_EQ(copy.Call<std::string>("getString", "name_s"), "Play");
    bundle.Call("clear");
    EXPECT_TRUE(bundle.Call<bool>("isEmpty"));
}

TEST_F(CollectionsTest, ABundlePutTakesOnlyItsOwnTypeOrAWideningOne) {
    AndroidJavaObject bundle("android.os.Bundle");
    // A long never narrows into putInt; an int widens into putLong as in Java.
    EXPECT_THROW(bundle.Call("putInt", "k", int64_t{1}), AndroidJavaException);
    bundle.Call("putLong", "k", 1);
    EXPECT_EQ(bundle.As<Bundle>()->Find("k")->kind(), JavaValue::Kind::Long);
    EXPECT_THROW(bundle.Call("putString", "k", 1), AndroidJavaException);
    // A null string is stored as an entry: the key is present, but getString with a default still
    // answers the default.
    bundle.Call("putString", "none", nullptr);
    EXPECT_TRUE(bundle.Call<bool>("containsKey", "none"));
    EXPECT_EQ(bundle.Call<std::string>("getString", "none", "dflt"), "dflt");
}

TEST_F(CollectionsTest, CollectionsPassAsArgumentsAndAreRecorded) {
    AndroidJavaObject bundle("android.os.Bundle");
    bundle.Call("putString", "name_s", "Play");
    bundle.Call("putInt", "position_x_l", 3);
    AndroidJavaClass sink("test.Sink");
    CallRecorder::Start();
    EXPECT_EQ(sink.CallStatic<std::string>("logEvent", 67262581, bundle),
              "Bundle[{name_s=Play, position_x_l=3}]");
    AndroidJavaObject map("java.util.HashMap");
    map.Call("put", "level", "3");
    EXPECT_EQ(sink.CallStatic<std::string>("logMap", map), "{level=3}");
    CallRecorder::Stop();

    const auto calls = CallRecorder::Calls("logEvent", "test.Sink");
    ASSERT_EQ(calls.size(), 1u);
    // The signature follows the C++ lambda registered for logEvent: int32_t gives I, the shared
    // Bundle pointer gives the class name between L and the semicolon, and the std::string result
    // gives java.lang.String.
    EXPECT_EQ(calls[0].signature, "(ILandroid/os/Bundle;)Ljava/lang/String;");
    // The recorded argument is the very object that was passed, not a copy of it.
    EXPECT_EQ(calls[0].args[1].asObject(), bundle.handle());
    // A map is not a bundle.
    EXPECT_THROW(sink.CallStatic<std::string>("logEvent", 1, map), AndroidJavaException);
}

TEST_F(CollectionsTest, AHashMapComparesKeysAsJavaDoes) {
    AndroidJavaObject map("java.util.HashMap");
    // put returns the value it replaces: null for a new key, then "1" when "2" takes its place.
    EXPECT_EQ(map.Call<std::optional<std::string>>("put", "a", "1"), std::nullopt);
    EXPECT_EQ(map.Call<std::optional<std::string>>("put", "a", "2"), "1");
    map.Call("put", "b", "x");
    map.Call("put", 1, "int key");
    // In Java an Integer and a Long are never equal, so 1 and 1L are two keys, and the map holds
    // four entries with a and b.
    map.Call("put", int64_t{1}, "long key");
    EXPECT_EQ(map.Call<int>("size"), 4);
    EXPECT_EQ(map.Call<std::string>("get", "a"), "2");
    EXPECT_EQ(map.Call<std::string>("get", 1), "int key");
    EXPECT_EQ(map.Call<std::string>("get", int64_t{1}), "long key");
    EXPECT_TRUE(map.Call<JavaValue>("get", "zz").isNull());
    EXPECT_TRUE(map.Call<bool>("containsKey", "b"));
    EXPECT_FALSE(map.Call<bool>("containsKey", "B"));
    // The text follows insertion order, which Java's own HashMap does not promise.
    EXPECT_EQ(map.Call<std::string>("toString"), "{a=2, b=x, 1=int key, 1=long key}");

    // remove hands back the value it took out.
    EXPECT_EQ(map.Call<std::string>("remove", "b"), "x");
    EXPECT_FALSE(map.Call<bool>("containsKey", "b"));
    map.Call("clear");
    EXPECT_TRUE(map.Call<bool>("isEmpty"));
    EXPECT_TRUE(map.As<HashMap>()->entries().empty());
}

}  // namespace
