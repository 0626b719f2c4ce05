/*
 * Gives the game's contexts their behaviour: package name, package manager, starting activities
 * and running code on the UI thread. The context objects add no state of their own; answers come
 * from AndroidDevice at the time of the call. Starting an activity means resolving the intent
 * against the installed apps and noting the result on the device.
 */
#include "plugins/android/Context.h"

#include <memory>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassRegistry.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/Intent.h"
#include "plugins/android/PackageManager.h"

namespace plugins::android {
namespace {

// One application object per process, like Android's.
std::shared_ptr<Application> TheApplication() {
    // Created on the first call and shared by getApplication and getApplicationContext, so both
    // give the game the same object. It lives outside the device, so a device reset does not
    // replace it.
    static auto app = std::make_shared<Application>();
    return app;
}

// The handler is resolved before anything is noted, so an intent no app handles raises the
// exception and leaves the list of started activities as it was.
void StartActivity(const std::shared_ptr<Intent>& intent) {
    if (!intent)
        throw engine::AndroidJavaException("java.lang.NullPointerException", "intent is null");
    auto& device = AndroidDevice::Get();
    const auto handler = device.Resolve(*intent);
    if (!handler)
        throw engine::AndroidJavaException("android.content.ActivityNotFoundException",
                                           "No Activity found to handle " + intent->ToJavaString());
    // The record takes the intent's fields as they are now, because the game may go on to change
    // and reuse the same intent.
    StartedActivity s;
    s.action = intent->action;
    // An intent may carry no data, which the record shows as an empty text.
    s.data = intent->data ? intent->data->text() : "";
    s.package = intent->package;
    s.categories = intent->categories;
    s.handlerPackage = handler->first;
    s.handlerActivity = handler->second;
    device.NoteStarted(std::move(s));
}

}  // namespace

void RegisterContextClasses() {
    using engine::JavaClassDef;
    using engine::JavaType;

    JavaClassDef context(Context::kJavaClass);
    context.Method("getPackageName", [](Context&) { return AndroidDevice::Get().ownPackage(); });
    // Each call makes a new PackageManager, so anything that must last between calls belongs in
    // the device.
    context.Method("getPackageManager",
                   [](Context&) { return std::make_shared<PackageManager>(); });
    context.Method("getApplicationContext", [](Context&) { return TheApplication(); });
    context.Method("startActivity",
                   [](Context&, std::shared_ptr<Intent> intent) { StartActivity(intent); });
    engine::JavaClassRegistry::Register(std::move(context));

    JavaClassDef activity(Activity::kJavaClass);
    // Lets an activity answer the Context methods registered above as well as its own.
    activity.Extends(Context::kJavaClass);
    activity.Method("getApplication", [](Activity&) { return TheApplication(); });
    activity.Method(
        "runOnUiThread", JavaType::Void(), {JavaType::Object("java.lang.Runnable")},
        [](engine::JavaObject&, const engine::JavaArgs& args) {
            // The null check stands before uiThread(), which starts the thread on first use, so a
            // null runnable raises in the caller and starts nothing.
            const engine::JavaProxyPtr runnable = args[0].asProxy();
            if (!runnable)
                throw engine::AndroidJavaException("java.lang.NullPointerException",
                                                   "runnable is null");
            auto& ui = AndroidDevice::Get().uiThread();
            // Already on the UI thread, Android runs it at once.
            if (ui.isCurrent()) {
                // A runnable that itself calls runOnUiThread has the inner one finished before the
                // outer goes on.
                engine::JavaBridge::CallProxy(runnable, "run", {});
            } else {
                // The task holds its own reference to the runnable, as the caller's may be gone by
                // the time the UI thread gets to it.
                ui.Post([runnable] { engine::JavaBridge::CallProxy(runnable, "run", {}); });
            }
            return engine::JavaValue();
        });
    engine::JavaClassRegistry::Register(std::move(activity));

    // Application adds no methods, but needs its own entry for the inherited Context methods to be
    // found under its class name.
    engine::JavaClassRegistry::Register(
        JavaClassDef(Application::kJavaClass).Extends(Context::kJavaClass));
}

}  // namespace plugins::android
