#pragma once
// The publisher's Android SDK, answered on the desktop: the static class
// "com.tarnwick.library.TarnWickSDK" and its status-collector interface
// "com.tarnwick.library.LumoStatusCollectorInterface".
//
// What the SDK answers, from the build settings and the data folder:
//   isEurope                the setting "publisher.isEurope" (false when unset)
//   isPersonalizedAdEnable  the last value given to setPersonalizedAdAgree, kept in a small file
//                           of the data folder so it survives restarts (false before any)
//   getCloudFileContent     the file of that name (or with ".json" added) in the folder named by
//                           "publisher.cloudFolder"; null without a folder, for a missing file or
//                           for a name that is not a plain file name
//   getCID                  the setting "publisher.clientId" ("" when unset)
// Every analytics call is appended as one JSON line to "analytics.jsonl" in the data folder (see
// AnalyticsLog.h). The game hands its status collector over with "setLumoStatusCollector"; the SDK
// asks it for the game's status on a thread of its own whenever the main page shows, as the
// Android SDK does, and logs what came back.
namespace plugins {

// Registers the classes with engine::JavaClassRegistry. Call at start-up and after every reset
// (tests: in SetUp); a reset forgets the status collector and stops the SDK's thread. The
// recommendation library's classes (RecommendLibrary.h) come with them.
void RegisterPublisherStandIns();

namespace publisher {

inline constexpr const char* kSdkClass = "com.tarnwick.library.TarnWickSDK";
inline constexpr const char* kStatusCollectorInterface =
    "com.tarnwick.library.LumoStatusCollectorInterface";

// Asks the registered status collector (if any) for the game's status on the SDK's thread and
// appends the answer to the analytics log as the event "onCollectStatus". Main thread.
void CollectStatus();
// Blocks until the SDK's thread has finished what was asked of it so far. Main thread.
void WaitForSdkThread();

}  // namespace publisher
}  // namespace plugins
