#pragma once
// The game's side of the SDK's status collection: a proxy for
// "com.tarnwick.library.LumoStatusCollectorInterface". When the SDK asks ("onCollectStatus",
// with a java.util.HashMap to fill), every registered status function fills a string map in
// registration order and its entries are copied into the Java map.
//
// The SDK calls from a thread of its own; the status functions run on that thread and must touch
// nothing but the map. The development-build debug line is handed to the main thread through
// Halden::Library::Loom.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/android/AndroidJavaProxy.h"

class StatusCollectorImpl : public engine::AndroidJavaProxy {
  public:
    static constexpr const char* JavaInterface =
        "com.tarnwick.library.LumoStatusCollectorInterface";
    using statusCollectFunc = std::function<void(std::map<std::string, std::string>&)>;

    StatusCollectorImpl();

    // Any thread. A missing function is ignored.
    void Add(statusCollectFunc fn);
    size_t count() const;
    // What the Java side calls; `map` is the java.util.HashMap to fill.
    void onCollectStatus(const engine::AndroidJavaObject& map);

  private:
    mutable std::mutex mutex_;
    std::vector<statusCollectFunc> statusCollectorFunList;
};
