/*
 * Answers the SDK's status request by running the registered functions and copying what they
 * produce into the Java map. The proxy's handler wraps the incoming argument and forwards it to
 * onCollectStatus; the mutex guards only the function list.
 */
#include "game/publisher/StatusCollectorImpl.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/publisher/Loom.h"

using engine::JavaArgs;
using engine::JavaType;
using engine::JavaValue;

StatusCollectorImpl::StatusCollectorImpl() : AndroidJavaProxy(JavaInterface) {
    On("onCollectStatus", {JavaType::Object("java.util.HashMap")}, [this](const JavaArgs& args) {
        onCollectStatus(
            engine::AndroidJavaObject::Wrap(args[0].isNull() ? nullptr : args[0].asObject()));
        return JavaValue();
    });
}

void StatusCollectorImpl::Add(statusCollectFunc fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    statusCollectorFunList.push_back(std::move(fn));
}

size_t StatusCollectorImpl::count() const {
    std::lock_guard lock(mutex_);
    return statusCollectorFunList.size();
}

void StatusCollectorImpl::onCollectStatus(const engine::AndroidJavaObject& map) {
    if (engine::Application::isDebugBuild())
        Halden::Library::Loom::ExecuteOnMainThread(
            [] { engine::Debug::Log("Lumo层开始收集状态打点"); });
    std::vector<statusCollectFunc> functions;
    {
        std::lock_guard lock(mutex_);
        // Works on a copy so that no lock is held while the functions run; one of them may call
        // Add, which takes effect from the next request.
        functions = statusCollectorFunList;
    }
    std::map<std::string, std::string> status;
    for (const statusCollectFunc& fn : functions) {
        fn(status);
        for (const auto& [key, value] : status)
            map.Call("put", key, value);
        // Each function starts with an empty map. If two supply the same key, the later one's put
        // replaces the earlier value.
        status.clear();
    }
}
