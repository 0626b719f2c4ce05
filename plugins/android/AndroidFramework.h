#pragma once
// The Android framework classes the game reaches through the Java bridge, answered on the desktop
// by the device in AndroidDevice: android.os.Bundle, java.util.HashMap (and java.util.Map),
// android.net.Uri, android.content.Intent, ComponentName, pm.PackageManager, pm.ResolveInfo,
// pm.PackageInfo, android.content.Context, android.app.Activity, android.app.Application,
// java.util.Locale, android.os.Build, android.os.Build$VERSION, and the engine's player class
// (engine::kAndroidPlayerClass) with its "currentActivity".
namespace plugins {

// Registers the classes with engine::JavaClassRegistry. Call at start-up and after every reset
// (tests: in SetUp); a reset also puts the device back to its defaults.
void RegisterAndroidFrameworkStandIns();

}  // namespace plugins
