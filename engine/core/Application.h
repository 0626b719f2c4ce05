#pragma once
// Application-level settings and requests: quitting, the screen, the platform's answers.
#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
enum class RuntimePlatform { Android, Desktop };

class Application {
  public:
    // Ends the run loop cleanly at the end of the frame; in tests it is only recorded.
    static void Quit();
    static bool quitRequested();
    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);
    static bool isDebugBuild();
    static void setDebugBuild(bool debug);
    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform p);
    // The persistent data folder (created on demand by those who write there).
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(std::string path);
    // The folder of packaged assets.
    static const std::string& assetsPath();
    static void setAssetsPath(std::string path);
    // $GAPSHOT_ASSETS, else "assets" when the working folder has one, else the source tree's.
    static std::string DefaultAssetsPath();
    // The system's locale for messages ("zh_CN.UTF-8", "en_US", "C"...), as the program found it
    // at start; empty when unknown. An engine reset forgets it (tests run with none).
    static const std::string& systemLocale();
    static void setSystemLocale(std::string locale);
    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as a desktop program
    // reads them; empty when none is.
    static std::string EnvironmentLocale();
    static bool isFocused();
    static bool isPaused();
    static void Reset();
    // Device vibration requests are counted (the desktop cannot vibrate).
    static void Vibrate();
    static int vibrations();
    // Keeping the screen awake: a request the window honours.
    static void setNeverSleep(bool neverSleep);
    static bool neverSleep();

    static void NoteFocus(bool focused);
    static void NotePause(bool paused);
};

class Screen {
  public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
    // How many times the resolution was switched (the window follows each switch).
    static int resolutionChanges();
    static float dpi();
    static void Reset();
};

}  // namespace engine
