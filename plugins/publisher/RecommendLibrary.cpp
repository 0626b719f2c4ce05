/*
 * Answers the recommendation library's Java calls on the desktop from one shared rules state. The
 * rule getters go through Ask, which starts the run's first fetch and returns a copy of the rules
 * in force. Refresh sends the request; OnRulesAnswer writes the cache file, swaps the new rules in
 * and has Notify post the outcome to the listener on the library's thread. One mutex guards the
 * state and is released before a request is sent, the listener runs or the thread is joined,
 * because those paths may lock it again. ResetState, hooked in at registration, puts the state
 * back to its start.
 */
#include "plugins/publisher/RecommendLibrary.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "engine/android/AndroidJavaException.h"
#include "engine/android/JavaBridge.h"
#include "engine/android/JavaClassRegistry.h"
#include "engine/android/JavaThread.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebRequest.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/Bundle.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "plugins/publisher/StandInThread.h"

namespace plugins {

using engine::JavaArgs;
using engine::JavaClassDef;
using engine::JavaType;
using engine::JavaValue;

namespace publisher {
namespace {

namespace fs = std::filesystem;

// The mutex guards the other fields. A non-null pending request doubles as the sign that a fetch
// is under way.
struct LibraryState {
    std::mutex mutex;
    RecommendRules rules;
    bool loaded = false;         // the cache was read
    bool everRefreshed = false;  // a fetch was started in this run
    engine::JavaProxyPtr listener;
    engine::net::WebRequest::Ptr pending;
};

StandInThread& LibraryThread() {
    static StandInThread thread("tarnworks-recommend");
    return thread;
}

LibraryState& State() {
    static LibraryState s;
    return s;
}

fs::path CachePath() {
    return fs::path(engine::Application::persistentDataPath()) / RecommendLibrary::kCacheFile;
}

// Under the state's lock.
void EnsureLoadedLocked(LibraryState& s) {
    if (s.loaded) return;
    // Set before the read, so a missing or unreadable cache is tried once and the defaults then
    // stand until a fetch succeeds or a reset.
    s.loaded = true;
    std::ifstream in(CachePath(), std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    if (auto cached = RecommendRules::Parse(text.str())) s.rules = std::move(*cached);
}

void StoreCache(const RecommendRules& rules) {
    std::error_code ec;
    fs::create_directories(CachePath().parent_path(), ec);
    // Written beside the cache and renamed over it, so a write that fails here leaves the previous
    // cache in place. The inner scope closes the stream before the rename.
    const fs::path temp = CachePath().string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << rules.ToJson().dump(2);
        if (!out) return;
    }
    fs::rename(temp, CachePath(), ec);
}

// Tells the listener on the library's own thread, as the Android library would.
void Notify(bool fresh) {
    auto& s = State();
    engine::JavaProxyPtr listener;
    {
        std::lock_guard lock(s.mutex);
        if (!s.listener) return;
        // The task gets its own reference to the listener, so replacing or resetting the
        // registered one does not affect a call already queued. The call runs without the mutex,
        // which lets the listener ask for the rules from inside it.
        listener = s.listener;
    }
    LibraryThread().Post([listener, fresh] {
        engine::JavaBridge::CallProxy(listener, "getSqinfoState", {JavaValue(fresh)});
    });
}

void OnRulesAnswer(engine::net::WebRequest& req) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Cleared before the answer is judged, so a failed fetch does not block the next Refresh.
        s.pending.reset();
    }
    std::optional<RecommendRules> rules;
    // A failed request and a body that is not a JSON object both leave this empty. A body of []
    // arrives successfully, yet Parse rejects it and the listener is told false.
    if (req.result() == engine::net::WebResult::Success) rules = RecommendRules::Parse(req.text());
    if (!rules) {
        engine::Debug::Log(
            "recommend: rules unavailable (" +
            (req.error().empty() ? std::string("not a rules document") : req.error()) +
            "), keeping the cached ones");
        Notify(false);
        return;
    }
    StoreCache(*rules);
    {
        std::lock_guard lock(s.mutex);
        s.rules = std::move(*rules);
    }
    // Comes after the swap, so a listener that asks for the rules on being told true gets the new
    // ones.
    Notify(true);
}

// The rules for a question of the game; the first question of a run starts a fetch.
RecommendRules Ask() {
    bool refresh = false;
    {
        std::lock_guard lock(State().mutex);
        // Only read here; Refresh sets the flag. The lock has to end first, because Refresh takes
        // the same non-recursive mutex.
        refresh = !State().everRefreshed;
    }
    if (refresh) RecommendLibrary::Refresh();
    return RecommendLibrary::Rules();
}

// The installed apps' package names joined by commas, without the game's own: a.one, the game and
// b.two give "a.one,b.two". Empty when nothing else is installed.
std::string InstalledSummary() {
    const auto& device = android::AndroidDevice::Get();
    std::string out;
    for (const auto& app : device.apps()) {
        if (app.packageName == device.ownPackage()) continue;
        if (!out.empty()) out += ',';
        out += app.packageName;
    }
    return out;
}

// Runs at every engine reset. The order matters: the state is emptied under the lock, then the
// request is detached and the thread joined without it.
void ResetState() {
    auto& s = State();
    engine::net::WebRequest::Ptr pending;
    {
        std::lock_guard lock(s.mutex);
        pending = std::move(s.pending);
        s.listener.reset();
        s.rules = {};
        s.loaded = false;
        s.everRefreshed = false;
    }
    // Takes OnRulesAnswer off the request, so a late answer cannot put old rules into the fresh
    // state.
    if (pending) pending->OnComplete(nullptr);
    // Stop runs what is still queued before joining, and a queued listener call may need the
    // mutex. The next Post starts a new thread.
    LibraryThread().Stop();
}

JavaType S() { return JavaType::String(); }
JavaType Obj() { return JavaType::Object(); }

// Each getter asks afresh, so two calls in a row can straddle the arrival of new rules and answer
// from different documents.
void RegisterSplashClass() {
    JavaClassDef c(kSplashCloudControl);
    c.Static("splashImageUrl", [](int32_t /*screenWidth*/) { return Ask().splash.image; });
    c.Static("buttonImageUrl", [] { return Ask().splash.button; });
    c.Static("getSplashLoadEnable", [] { return Ask().splash.loadEnable; });
    c.Static("getPackageName", [] { return Ask().splash.packageName; });
    c.Static("getStayTime", [] { return static_cast<int32_t>(Ask().splash.stayTime); });
    c.Static("getSplashShowEnable", [] { return Ask().splash.showEnable; });
    c.Static("getShowInterval", [] { return static_cast<int32_t>(Ask().splash.showInterval); });
    c.Static("getMaxShowTimes", [] { return static_cast<int32_t>(Ask().splash.maxShowTimes); });
    c.Static("getLabel", [] { return Ask().splash.label; });
    c.Static("getButtonMarginBottom",
             [] { return static_cast<int32_t>(Ask().splash.buttonMarginBottom); });
    c.Static("getClickLink", [] { return Ask().splash.clickLink; });
    engine::JavaClassRegistry::Register(std::move(c));
}

void RegisterTilecastClass() {
    JavaClassDef c(kTilecastCloudV5);
    // Unlike the getters, init fetches again even if this run has fetched before, unless a request
    // is still pending. Its argument is not used.
    c.Static("init", JavaType::Void(), {Obj()}, [](const JavaArgs&) {
        RecommendLibrary::Refresh();
        return JavaValue();
    });
    c.Static("setTilecastCloudInterListener", JavaType::Void(),
             {JavaType::Object(kTilecastInterface)}, [](const JavaArgs& args) {
                 std::lock_guard lock(State().mutex);
                 // A Java null unregisters the listener; Notify then does nothing.
                 State().listener = args[0].isNull() ? nullptr : args[0].asProxy();
                 return JavaValue();
             });
    c.Static("getPlayerIntervalTimes",
             [] { return static_cast<int32_t>(Ask().tilecast.playerIntervalTimes); });
    // The rule is a bool but the game receives an int, 1 or 0.
    c.Static("getTilecastEnable", [] { return static_cast<int32_t>(Ask().tilecast.enable); });
    c.Static("getTilecastInfo", S(), {Obj(), S(), S()},
             [](const JavaArgs&) { return JavaValue(Ask().TilecastInfo()); });
    c.Static("GetTileCastLabel", [] { return Ask().tilecast.label; });
    // Answers from the device's app list alone, so it does not start a fetch.
    c.Static("GetInstalledPackage", [] { return InstalledSummary(); });
    engine::JavaClassRegistry::Register(std::move(c));
}

void RegisterLogClass() {
    JavaClassDef c(kZunLogUtil);
    const JavaType bundle = JavaType::Object(android::Bundle::kJavaClass);
    c.Static("LogEvent", JavaType::Void(), {bundle}, [bundle](const JavaArgs& args) {
        AnalyticsLog::Append("LogEvent", {bundle}, args, engine::Clock::NowMs());
        return JavaValue();
    });
    c.Static("RecordClickTime", JavaType::Void(), {S(), JavaType::Int()}, [](const JavaArgs& args) {
        AnalyticsLog::Append("RecordClickTime", {JavaType::String(), JavaType::Int()}, args,
                             engine::Clock::NowMs());
        return JavaValue();
    });
    engine::JavaClassRegistry::Register(std::move(c));
}

// Starts nothing; it records the start on the device with the game's own package as the handler. A
// null package name is recorded as "".
void RegisterGameCenterActivity() {
    JavaClassDef c(kGameCenterActivity);
    c.Static("startActivity", JavaType::Void(), {Obj(), S()}, [](const JavaArgs& args) {
        auto& device = android::AndroidDevice::Get();
        android::StartedActivity started;
        started.package = args[1].isNull() ? "" : args[1].asString();
        started.handlerPackage = device.ownPackage();
        started.handlerActivity = kGameCenterActivity;
        device.NoteStarted(std::move(started));
        return JavaValue();
    });
    engine::JavaClassRegistry::Register(std::move(c));
}

// The interface method has no behaviour of its own, so running this body throws, as Java does for
// an unimplemented abstract method.
void RegisterListenerInterface() {
    JavaClassDef c(kTilecastInterface);
    c.Method("getSqinfoState", JavaType::Void(), {JavaType::Boolean()},
             [](engine::JavaObject&, const JavaArgs&) -> JavaValue {
                 throw engine::AndroidJavaException("java.lang.AbstractMethodError",
                                                    "getSqinfoState");
             });
    engine::JavaClassRegistry::Register(std::move(c));
}

}  // namespace

// Returns a copy made under the lock, so the caller can keep reading it while a fetch replaces the
// shared rules.
RecommendRules RecommendLibrary::Rules() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    return s.rules;
}

void RecommendLibrary::Refresh() {
    auto& s = State();
    const std::string url = engine::Settings::GetString("recommend.rulesUrl");
    engine::net::WebRequest::Ptr req;
    {
        std::lock_guard lock(s.mutex);
        EnsureLoadedLocked(s);
        // Set even without a rules address, so Ask does not come back here for each question.
        // After a failed fetch, too, only an explicit Refresh tries again.
        s.everRefreshed = true;
        if (s.pending || url.empty()) return;
        req = engine::net::WebRequest::Get(url);
        s.pending = req;
    }
    // The handler is attached before sending so that no answer is missed, and outside the lock
    // because OnRulesAnswer takes it.
    req->OnComplete(&OnRulesAnswer);
    req->Send();
}

// Turns false as OnRulesAnswer begins, before the listener has been told; WaitForLibraryThread
// covers that last part.
bool RecommendLibrary::fetching() {
    std::lock_guard lock(State().mutex);
    return State().pending != nullptr;
}

void RecommendLibrary::WaitForLibraryThread() { LibraryThread().WaitIdle(); }

}  // namespace publisher

void RegisterRecommendLibraryStandIns() {
    static std::once_flag once;
    // Registration is repeated after every reset, but the reset hook must be added only once.
    std::call_once(once, [] { engine::OnReset(publisher::ResetState); });
    publisher::RegisterSplashClass();
    publisher::RegisterTilecastClass();
    publisher::RegisterLogClass();
    publisher::RegisterGameCenterActivity();
    publisher::RegisterListenerInterface();
}

}  // namespace plugins
