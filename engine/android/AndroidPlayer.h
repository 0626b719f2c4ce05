#pragma once
// The engine's player class on Android. Its static field "currentActivity" holds the running
// activity (an android.app.Activity), which the game reaches as
//   engine::AndroidJavaClass(engine::kAndroidPlayerClass).GetStatic<engine::AndroidJavaObject>(
//       "currentActivity")
// The desktop stand-in of the class is registered with the Android framework stand-ins.
namespace engine {

inline constexpr const char* kAndroidPlayerClass = "org.gapshot.engine.GapshotPlayer";

}  // namespace engine
