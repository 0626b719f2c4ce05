#pragma once
// android.content.Context and the two contexts the game meets: the current android.app.Activity
// (reached through the player class) and its android.app.Application.
#include "engine/android/JavaObject.h"

namespace plugins::android {

class Context : public engine::JavaObject {
  public:
    static constexpr const char* kJavaClass = "android.content.Context";
    using JavaObject::JavaObject;
};

class Activity : public Context {
  public:
    static constexpr const char* kJavaClass = "android.app.Activity";
    Activity() : Context(kJavaClass) {}
};

class Application : public Context {
  public:
    static constexpr const char* kJavaClass = "android.app.Application";
    Application() : Context(kJavaClass) {}
};

// Context: getPackageName, getPackageManager, getApplicationContext, startActivity (raises
// android.content.ActivityNotFoundException when no app handles the intent). Activity adds
// getApplication and runOnUiThread, which runs the runnable on the activity's UI thread.
void RegisterContextClasses();

}  // namespace plugins::android
