/*
 * Keeps the process-wide settings and counters behind Application and Screen in two static
 * objects, reached through A() and S(). Each is built on first use, so the default assets folder
 * is looked up then. Setters and requests only record a value here; acting on a quit, a vibration
 * or a new resolution is left to whoever reads it. The two Reset calls restore the defaults,
 * except for the folder paths.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::string DefaultAssets() {
    // A variable that is set but empty counts as unset.
    if (const char* a = std::getenv("GAPSHOT_ASSETS"); a && *a) return a;
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing. The path
    // returned is relative, so it depends on the working folder staying the same.
    if (std::filesystem::is_directory("assets", ec)) return "assets";
    // The source tree's assets, known when the build was configured: a program run by hand from
    // any folder finds them.
    return GAPSHOT_SOURCE_ASSETS;
}
struct AppState {
    bool quit = false;
    NetworkReachability reach = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool debug = false;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string dataPath = "data";
    std::string assetsPath = DefaultAssets();
    bool focused = true;
    bool paused = false;
    int vibrations = 0;
    bool neverSleep = false;
    std::string locale;
};
AppState& A() {
    static AppState s;
    return s;
}
struct ScreenState {
    int width = 1080;
    int height = 1920;
    bool fullScreen = true;
    int changes = 0;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

void Application::Quit() { A().quit = true; }
bool Application::quitRequested() { return A().quit; }
NetworkReachability Application::internetReachability() { return A().reach; }
void Application::setInternetReachability(NetworkReachability r) { A().reach = r; }
bool Application::isDebugBuild() { return A().debug; }
void Application::setDebugBuild(bool d) { A().debug = d; }
RuntimePlatform Application::platform() { return A().platform; }
void Application::setPlatform(RuntimePlatform p) { A().platform = p; }
const std::string& Application::persistentDataPath() { return A().dataPath; }
void Application::setPersistentDataPath(std::string p) { A().dataPath = std::move(p); }
const std::string& Application::assetsPath() { return A().assetsPath; }
void Application::setAssetsPath(std::string p) { A().assetsPath = std::move(p); }
const std::string& Application::systemLocale() { return A().locale; }
void Application::setSystemLocale(std::string locale) { A().locale = std::move(locale); }
std::string Application::EnvironmentLocale() {
    // With LC_ALL empty and LANG set to en_US, the result is en_US. The value is only returned;
    // setSystemLocale has to store it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}
bool Application::isFocused() { return A().focused; }
bool Application::isPaused() { return A().paused; }
void Application::NoteFocus(bool f) { A().focused = f; }
void Application::NotePause(bool p) { A().paused = p; }
void Application::Vibrate() { ++A().vibrations; }
int Application::vibrations() { return A().vibrations; }
void Application::setNeverSleep(bool n) { A().neverSleep = n; }
bool Application::neverSleep() { return A().neverSleep; }
void Application::Reset() {
    // The folders are where the process found its files; a reset keeps them.
    const std::string data = A().dataPath;
    const std::string assets = A().assetsPath;
    // Both paths must be copied out before this assignment, which replaces the whole state: quit,
    // locale, vibration count and the rest go back to their defaults.
    A() = AppState{};
    A().dataPath = data;
    A().assetsPath = assets;
}
std::string Application::DefaultAssetsPath() { return DefaultAssets(); }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }
void Screen::SetResolution(int w, int h, bool fs) {
    S().width = w;
    S().height = h;
    S().fullScreen = fs;
    // Counts calls, not differences: setting the same size twice adds 2.
    ++S().changes;
}
int Screen::resolutionChanges() { return S().changes; }
float Screen::dpi() { return 440.0f; }
void Screen::Reset() { S() = ScreenState{}; }

}  // namespace engine
