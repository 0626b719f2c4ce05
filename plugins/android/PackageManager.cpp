/*
 * Registers four Java classes that answer questions about installed apps. The two query methods
 * ask AndroidDevice at call time and copy what they find into fresh ResolveInfo or PackageInfo
 * objects, so the PackageManager object itself holds nothing. Among these classes only
 * ComponentName gets a constructor here; the result classes just expose fields.
 */
#include "plugins/android/PackageManager.h"

#include <memory>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaClassRegistry.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/Intent.h"

namespace plugins::android {

void RegisterPackageManagerClasses() {
    using engine::JavaClassDef;
    using engine::JavaValue;

    JavaClassDef pm(PackageManager::kJavaClass);
    // The integer argument is accepted for the Java signature but left unnamed, so it has no
    // effect on the lookup. A null intent throws, while an intent that nothing resolves is an
    // ordinary null answer.
    pm.Method("resolveActivity",
              [](PackageManager&, std::shared_ptr<Intent> intent,
                 int32_t) -> std::shared_ptr<ResolveInfo> {
                  if (!intent)
                      throw engine::AndroidJavaException("java.lang.NullPointerException",
                                                         "intent is null");
                  const auto found = AndroidDevice::Get().Resolve(*intent);
                  if (!found) return nullptr;
                  return std::make_shared<ResolveInfo>(found->first, found->second);
              });
    pm.Method("getPackageInfo", [](PackageManager&, std::string packageName, int32_t) {
        const InstalledApp* app = AndroidDevice::Get().Find(packageName);
        // Unlike resolveActivity, a miss here is an exception, with the requested package name as
        // its message.
        if (!app)
            throw engine::AndroidJavaException(
                "android.content.pm.PackageManager$NameNotFoundException", packageName);
        // The fields are copied, so the returned object does not depend on the device's app entry
        // afterwards.
        auto info = std::make_shared<PackageInfo>();
        info->packageName = app->packageName;
        info->versionName = app->versionName;
        info->versionCode = app->versionCode;
        info->firstInstallTime = app->firstInstallTime;
        info->lastUpdateTime = app->lastUpdateTime;
        return info;
    });
    pm.StaticField("GET_ACTIVITIES", JavaValue(1), true);
    pm.StaticField("MATCH_DEFAULT_ONLY", JavaValue(0x00010000), true);
    engine::JavaClassRegistry::Register(std::move(pm));

    JavaClassDef component(ComponentName::kJavaClass);
    component.Constructor([](std::string package, std::string cls) {
        return std::make_shared<ComponentName>(package, cls);
    });
    component.Method("getPackageName", [](ComponentName& c) { return c.packageName; });
    component.Method("getClassName", [](ComponentName& c) { return c.className; });
    component.Method("flattenToString",
                     [](ComponentName& c) { return c.packageName + "/" + c.className; });
    engine::JavaClassRegistry::Register(std::move(component));

    JavaClassDef resolve(ResolveInfo::kJavaClass);
    // The Java name differs from the C++ member it is bound to. The activity gets no Java field
    // and shows only in the object's text.
    resolve.Field("resolvePackageName", &ResolveInfo::packageName);
    engine::JavaClassRegistry::Register(std::move(resolve));

    JavaClassDef info(PackageInfo::kJavaClass);
    info.Field("packageName", &PackageInfo::packageName);
    info.Field("versionName", &PackageInfo::versionName);
    info.Field("versionCode", &PackageInfo::versionCode);
    info.Field("firstInstallTime", &PackageInfo::firstInstallTime);
    info.Field("lastUpdateTime", &PackageInfo::lastUpdateTime);
    engine::JavaClassRegistry::Register(std::move(info));
}

}  // namespace plugins::android
