/*
 * Describes the phone's build fields and the player class to the Java bridge, and registers the
 * whole set of framework classes the game can reach. Nothing is copied out of the device: each
 * field is a getter that asks AndroidDevice when it is read. Registration also hooks the device
 * into the engine's reset, once per process.
 */
#include "plugins/android/AndroidFramework.h"

#include <mutex>

#include "engine/android/AndroidPlayer.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/core/Engine.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/Bundle.h"
#include "plugins/android/Context.h"
#include "plugins/android/HashMap.h"
#include "plugins/android/Intent.h"
#include "plugins/android/Locale.h"
#include "plugins/android/PackageManager.h"
#include "plugins/android/Uri.h"

namespace plugins {
namespace {

using android::AndroidDevice;
using engine::JavaClassDef;
using engine::JavaType;
using engine::JavaValue;

// A final static field that reads the device as it is now.
template <class Read>
void DeviceField(JavaClassDef& c, const char* name, JavaType type, Read read) {
    // The getter outlives this call, so it takes its own copy of read, and it looks the device up
    // at each read instead of holding a reference. A test that changes sdkInt after registration
    // therefore sees the new number.
    c.StaticProperty(name, std::move(type),
                     [read] { return JavaValue(read(AndroidDevice::Get())); });
}

void RegisterBuildClasses() {
    JavaClassDef build("android.os.Build");
    DeviceField(build, "MANUFACTURER", JavaType::String(),
                [](const AndroidDevice& d) { return d.manufacturer; });
    DeviceField(build, "MODEL", JavaType::String(), [](const AndroidDevice& d) { return d.model; });
    DeviceField(build, "BRAND", JavaType::String(), [](const AndroidDevice& d) { return d.brand; });
    DeviceField(build, "DEVICE", JavaType::String(),
                [](const AndroidDevice& d) { return d.device; });
    DeviceField(build, "PRODUCT", JavaType::String(),
                [](const AndroidDevice& d) { return d.product; });
    engine::JavaClassRegistry::Register(std::move(build));

    // A nested Java class is looked up by its binary name, with a dollar sign instead of a dot.
    JavaClassDef version("android.os.Build$VERSION");
    DeviceField(version, "SDK_INT", JavaType::Int(),
                [](const AndroidDevice& d) { return d.sdkInt; });
    DeviceField(version, "RELEASE", JavaType::String(),
                [](const AndroidDevice& d) { return d.release; });
    engine::JavaClassRegistry::Register(std::move(version));
}

void RegisterPlayerClass() {
    JavaClassDef player(engine::kAndroidPlayerClass);
    // hasActivity is tested first, so without a current activity the game gets null and the device
    // is not asked for one.
    player.StaticProperty("currentActivity", JavaType::Object(android::Activity::kJavaClass), [] {
        auto& d = AndroidDevice::Get();
        return d.hasActivity ? JavaValue(d.activity()) : JavaValue();
    });
    engine::JavaClassRegistry::Register(std::move(player));
}

}  // namespace

void RegisterAndroidFrameworkStandIns() {
    static std::once_flag once;
    // The classes are registered again after every reset, but the reset hook must be added a
    // single time, or each later call would add another device reset.
    std::call_once(once, [] {
        // The registry resets after the device (resets run newest first): the UI thread is
        // joined while the classes it may still call are there.
        engine::JavaClassRegistry::Has("java.lang.Object");
        engine::OnReset([] { AndroidDevice::Get().Reset(); });
    });
    android::RegisterBundleClass();
    android::RegisterHashMapClass();
    android::RegisterUriClass();
    android::RegisterIntentClass();
    android::RegisterPackageManagerClasses();
    android::RegisterContextClasses();
    android::RegisterLocaleClass();
    RegisterBuildClasses();
    RegisterPlayerClass();
}

}  // namespace plugins
