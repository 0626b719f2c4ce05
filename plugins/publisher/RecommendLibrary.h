#pragma once
// The publisher's recommendation library, answered on the desktop: the static classes
// "org.tarnworks.recommend.cloudv5.SplashCloudControl" (the splash rules),
// "...cloudv5.TilecastCloudV5" (the home-screen trailers), "...cloudv5.ZunLogUtil" (promotion
// analytics, appended to the analytics log), "org.tarnworks.recommend.GameCenterActivity" (the
// native game list, recorded as a started activity) and the callback interface
// "org.tarnworks.recommend.inter.TilecastCloudInter".
//
// Rules (RecommendRules.h) come from the rules address of the settings; the library fetches them
// at "init" of TilecastCloudV5 or at the first splash question, answers from its cache (or the
// defaults) until they arrive, and then tells the registered TilecastCloudInter
// "getSqinfoState"(true) from a thread of its own, as the Android library calls back from its
// threads (false when the fetch failed). The game hands such calls to its main thread.
#include <string>

#include "plugins/publisher/RecommendRules.h"

namespace plugins {

// Registers the classes with engine::JavaClassRegistry. Call at start-up and after every reset;
// a reset stops the library's thread and forgets its rules and listener.
void RegisterRecommendLibraryStandIns();

namespace publisher {

inline constexpr const char* kSplashCloudControl =
    "org.tarnworks.recommend.cloudv5.SplashCloudControl";
inline constexpr const char* kTilecastCloudV5 = "org.tarnworks.recommend.cloudv5.TilecastCloudV5";
inline constexpr const char* kZunLogUtil = "org.tarnworks.recommend.cloudv5.ZunLogUtil";
inline constexpr const char* kGameCenterActivity = "org.tarnworks.recommend.GameCenterActivity";
inline constexpr const char* kTilecastInterface =
    "org.tarnworks.recommend.inter.TilecastCloudInter";

class RecommendLibrary {
  public:
    // The rules cached in the data folder under this name.
    static constexpr const char* kCacheFile = "recommend_rules.json";

    // The rules in force (cache or defaults until a fetch succeeds). Any thread.
    static RecommendRules Rules();
    // Starts fetching the rules unless a fetch is under way. Main thread.
    static void Refresh();
    static bool fetching();
    // Blocks until the library's thread has delivered what it was given. Main thread.
    static void WaitForLibraryThread();
};

}  // namespace publisher
}  // namespace plugins
