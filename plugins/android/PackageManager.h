/*
 * Declares plain data holders whose public members are filled by the code that registers and
 * answers the Java calls. Each class passes its own kJavaClass to the JavaObject base, and
 * registration uses the same constant, so object and registered class agree on the name.
 */
#pragma once
// android.content.pm.PackageManager over the device's installed apps, with the small classes its
// answers are made of: ComponentName, ResolveInfo and PackageInfo.
#include <cstdint>
#include <string>

#include "engine/android/JavaObject.h"

namespace plugins::android {

class PackageManager : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.content.pm.PackageManager";
    PackageManager() : JavaObject(kJavaClass) {}
};

class ComponentName : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.content.ComponentName";
    ComponentName(std::string package, std::string cls)
        : JavaObject(kJavaClass), packageName(std::move(package)), className(std::move(cls)) {}
    std::string packageName;
    std::string className;
    // Differs from the registered flattenToString: package "a.b" and class "C" give
    // "ComponentInfo{a.b/C}" here and "a.b/C" there.
    std::string ToJavaString() const override {
        return "ComponentInfo{" + packageName + "/" + className + "}";
    }
};

class ResolveInfo : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.content.pm.ResolveInfo";
    // In activity(std::move(activity)) the outer name is the member and the inner one the
    // parameter, which hides the member.
    ResolveInfo(std::string package, std::string activity)
        : JavaObject(kJavaClass), packageName(std::move(package)), activity(std::move(activity)) {}
    std::string packageName;
    std::string activity;
    std::string ToJavaString() const override {
        return "ResolveInfo{" + packageName + "/" + activity + "}";
    }
};

class PackageInfo : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.content.pm.PackageInfo";
    PackageInfo() : JavaObject(kJavaClass) {}
    std::string packageName;
    std::string versionName;
    // The numbers start at zero so that an object not yet filled in has defined values.
    int32_t versionCode = 0;
    int64_t firstInstallTime = 0;
    int64_t lastUpdateTime = 0;
};

void RegisterPackageManagerClasses();

}  // namespace plugins::android
