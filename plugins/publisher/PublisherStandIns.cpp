/*
 * Registers a Java SDK class whose calls are answered locally: most just become analytics lines,
 * while others read settings, the consent file or configuration files. The shared state is a
 * status collector, guarded by a mutex, and one worker thread. logMainPageShow logs its own line
 * and then calls CollectStatus, which has the collector fill a map on that thread and logs the
 * result. The reset hook drops the collector and stops the thread.
 */
#include "plugins/publisher/PublisherStandIns.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaThread.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "plugins/android/Bundle.h"
#include "plugins/android/HashMap.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "plugins/publisher/CloudFiles.h"
#include "plugins/publisher/ConsentStore.h"
#include "plugins/publisher/RecommendLibrary.h"
#include "plugins/publisher/StandInThread.h"

namespace plugins {

using engine::JavaArgs;
using engine::JavaClassDef;
using engine::JavaType;
using engine::JavaValue;

namespace publisher {
namespace {

struct SdkState {
    std::mutex mutex;
    engine::JavaProxyPtr collector;
    // Declared last, so it is destroyed first, while the mutex and the collector still exist.
    StandInThread thread{"tarnwick-sdk"};
};

SdkState& State() {
    static SdkState s;
    return s;
}

void ResetState() {
    auto& s = State();
    {
        // The lock is released before the thread is stopped. A job still running may call back
        // into the SDK and need this mutex, so holding it while joining could deadlock.
        std::lock_guard lock(s.mutex);
        s.collector.reset();
    }
    s.thread.Stop();
}

// These short builders keep the signature table below readable; the last two name the Bundle and
// HashMap classes.
JavaType S() { return JavaType::String(); }
JavaType I() { return JavaType::Int(); }
JavaType J() { return JavaType::Long(); }
JavaType D() { return JavaType::Double(); }
JavaType BundleT() { return JavaType::Object(android::Bundle::kJavaClass); }
JavaType MapT() { return JavaType::Object(android::HashMap::kJavaClass); }

// One row per overload: the same name may appear several times with different parameter lists, and
// each row is registered separately.
struct LoggedMethod {
    const char* name;
    std::vector<JavaType> params;
};

// Every fire-and-forget call of the SDK, with its Java parameter types.
std::vector<LoggedMethod> LoggedMethods() {
    return {
        {"logGdprPageShow", {}},
        {"logGdprAgree", {}},
        {"logGdprDisagree", {}},
        {"logCustomEvent", {S(), S()}},
        {"logByFlurry", {S()}},
        {"logByFlurry", {S(), MapT()}},
        {"logAdvReady", {S(), S(), I()}},
        {"logAdvOpen", {S(), S()}},
        {"logAdvClose", {S(), S()}},
        {"logAdvContentShow", {S(), S()}},
        {"logAdvContentClick", {S(), S()}},
        {"logAdvRewarded", {S()}},
        {"logQuestBegin", {I()}},
        {"logQuestBegin", {I(), S(), S(), S(), I(), I()}},
        {"logQuestCompleted", {I()}},
        {"logQuestCompleted", {I(), S(), S(), S(), I(), I()}},
        {"logQuestFailed", {I()}},
        {"logQuestFailed", {I(), S(), S(), S(), I(), I()}},
        {"logEvent", {I(), BundleT()}},
        {"logClick", {S()}},
        {"logClick", {S(), BundleT()}},
        {"logByBranch", {S()}},
        {"logByBranch", {S(), BundleT()}},
        {"logCoreClick", {S()}},
        {"logCoreShow", {S()}},
        {"logCoreOperation", {S(), S()}},
        {"logRegister", {S(), S(), I(), I()}},
        {"logLogin", {}},
        {"logLogin", {S(), S()}},
        {"logPaySuccess", {S(), S(), S(), D(), J(), S(), J()}},
        {"logSubscribe", {S(), S(), S(), D()}},
        {"logBuy", {S()}},
        {"logBuy", {S(), J(), D()}},
        {"logSell", {S(), J(), D()}},
        // The desktop has no share sheet: what would have been shared is written down instead.
        {"shareText", {S(), S(), S()}},
    };
}

// The handler owns copies of the name and types because it outlives the table row, which belongs
// to a temporary vector. The types also serve at call time, when they label each logged argument.
void AddLoggedMethod(JavaClassDef& sdk, const LoggedMethod& m) {
    std::string name = m.name;
    std::vector<JavaType> params = m.params;
    // Passes m.params rather than the local params: the lambda's capture moves the local one, and
    // the order in which arguments are evaluated is not fixed.
    sdk.Static(m.name, JavaType::Void(), m.params,
               [name = std::move(name), params = std::move(params)](const JavaArgs& args) {
                   AnalyticsLog::Append(name, params, args, engine::Clock::NowMs());
                   return JavaValue();
               });
}

void RegisterSdkClass() {
    JavaClassDef sdk(kSdkClass);
    for (const LoggedMethod& m : LoggedMethods())
        AddLoggedMethod(sdk, m);
    // The main page opening starts a session: the SDK then gathers the game's status.
    sdk.Static("logMainPageShow", JavaType::Void(), {}, [](const JavaArgs& args) {
        // The page line is written before the status is requested, so it comes ahead of the status
        // line that this call causes.
        AnalyticsLog::Append("logMainPageShow", {}, args, engine::Clock::NowMs());
        CollectStatus();
        return JavaValue();
    });
    sdk.Static("isEurope", [] { return engine::Settings::GetBool("publisher.isEurope", false); });
    sdk.Static("isPersonalizedAdEnable", [] { return ConsentStore::Load(); });
    // The result of Save is dropped, so the Java caller is not told of a failed write; the warning
    // in the log is the only sign.
    sdk.Static("setPersonalizedAdAgree", [](bool consent) { ConsentStore::Save(consent); });
    sdk.Static("getCloudFileContent", [](std::optional<std::string> fileName) {
        // A null name from Java is answered with null without touching the folder.
        return fileName ? CloudFiles::Read(*fileName) : std::nullopt;
    });
    sdk.Static("getCID", [] { return engine::Settings::GetString("publisher.clientId"); });
    sdk.Static("setLumoStatusCollector", JavaType::Void(),
               {JavaType::Object(kStatusCollectorInterface)}, [](const JavaArgs& args) {
                   // Passing null removes the collector, after which CollectStatus does nothing.
                   // The value is converted before the lock is taken, which keeps the locked part
                   // to a single move.
                   engine::JavaProxyPtr collector = args[0].isNull() ? nullptr : args[0].asProxy();
                   std::lock_guard lock(State().mutex);
                   State().collector = std::move(collector);
                   return JavaValue();
               });
    engine::JavaClassRegistry::Register(std::move(sdk));
}

// Describes the callback's signature for the registry. The body only throws, since a real call is
// meant to reach the game's proxy through CallProxy.
void RegisterStatusCollectorInterface() {
    JavaClassDef collector(kStatusCollectorInterface);
    collector.Method("onCollectStatus", JavaType::Void(), {MapT()},
                     [](engine::JavaObject&, const JavaArgs&) -> JavaValue {
                         throw engine::AndroidJavaException("java.lang.AbstractMethodError",
                                                            "onCollectStatus");
                     });
    engine::JavaClassRegistry::Register(std::move(collector));
}

}  // namespace

void CollectStatus() {
    auto& s = State();
    engine::JavaProxyPtr collector;
    {
        std::lock_guard lock(s.mutex);
        if (!s.collector) return;
        // Takes its own reference under the lock, so a later replacement or reset cannot free the
        // collector while the job is waiting or running. The callback itself runs without the lock
        // and may therefore set a new collector.
        collector = s.collector;
    }
    // Taken before posting, so the line carries the moment the status was asked for, not when the
    // worker reached it. It can thus be earlier than the times of lines already in the file.
    const int64_t timeMs = engine::Clock::NowMs();
    s.thread.Post([collector, timeMs] {
        auto status = std::make_shared<android::HashMap>();
        // The proxy and the log line share one map: what the game puts in during this call is what
        // Append writes next, so the order of the two matters.
        engine::JavaBridge::CallProxy(collector, "onCollectStatus", {JavaValue(status)});
        AnalyticsLog::Append("onCollectStatus", {MapT()}, {JavaValue(status)}, timeMs);
    });
}

void WaitForSdkThread() { State().thread.WaitIdle(); }

}  // namespace publisher

void RegisterPublisherStandIns() {
    // The flag guards only the reset hook, which must not be added twice; the class registrations
    // below run on every call.
    static std::once_flag once;
    std::call_once(once, [] {
        // Resets run newest first: the SDK's thread is joined while the classes it may still
        // call are registered.
        engine::JavaClassRegistry::Has("java.lang.Object");
        engine::OnReset(publisher::ResetState);
    });
    publisher::RegisterSdkClass();
    publisher::RegisterStatusCollectorInterface();
    RegisterRecommendLibraryStandIns();
}

}  // namespace plugins
