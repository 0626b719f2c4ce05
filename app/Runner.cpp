/*
 * Takes parsed options through one whole run and returns the process's exit code. Run passes
 * reports and replays on to their own functions. Otherwise it calls SetUpProgram, then
 * InstallGame, which relies on the settings and data path set there, and goes on with a window, a
 * scenario, the bot's levels or plain headless frames. Once the game is installed, each of these
 * ways calls QuitGame before it returns. StartupFailure is the shared test for a game that could
 * not start.
 */
#include "app/Runner.h"

#include "app/QuitPath.h"
#include "app/ReplayRun.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioValues.h"
#include "app/bot/AutoplayRun.h"
#include "app/report/ReportRun.h"

#include "app/WindowMain.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SafePath.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/video/VideoClip.h"
#include "game/battle/GameStarter.h"
#include "game/data/DataService.h"
#include "game/framework/GameEntry.h"
#include "game/setup/GameSetup.h"
#include "plugins/android/InstallRecord.h"

namespace gapshot {

// Returns 1 so that a caller can print and leave in one statement; a bad command line goes through
// UsageFault instead, which gives 2.
int Fail(const std::string& message) {
    std::fprintf(stderr, "gapshot: %s\n", message.c_str());
    return 1;
}

// Makes the engine's clock advance with game time rather than real time. From a start of 1000000
// ms, 90 frames of 1/60 second are 1.5 seconds, so the clock then reads 1001500.
void FollowGameTime() {
    // Read before the source is replaced and captured by value, so the base stays fixed and the
    // new source never asks itself.
    const int64_t start = engine::Clock::NowMs();
    engine::Clock::SetSource(
        [start] { return start + std::llround(engine::Time::unscaledTime() * 1000.0); });
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs frames of fixed length until the game quits, start-up fails or a limit is reached.
void RunHeadless(const Options& o) {
    auto& engine = engine::Engine::Get();
    // -1 stands for no limit, as the parser lets no negative number through. With neither limit
    // set, only a quit or a failed start ends the loop.
    const int frameLimit = o.frames.value_or(-1);
    const double secondsLimit = o.seconds.value_or(-1.0);
    for (int frame = 0;; ++frame) {
        // Tested before the tick, so a limit of 0 runs no frame at all.
        if (frameLimit >= 0 && frame >= frameLimit) break;
        // Adding up 1/60 can land just below the limit. Without the small allowance, one second
        // could take 61 frames instead of 60.
        if (secondsLimit >= 0 && engine::Time::unscaledTime() >= secondsLimit - 1e-6) break;
        if (engine::Application::quitRequested()) break;
        if (StartupFailure()) break;
        engine.Tick(kFrame);
    }
}

}  // namespace

// Gives nothing while no fault is known, which doesn't yet mean the start has succeeded; the run
// loops therefore ask again before each frame. A scene without a GameEntry counts as no fault.
std::optional<std::string> StartupFailure() {
    if (auto failure = GameStarter::startFailed()) return failure;
    const auto* entry = engine::FindObjectOfType<Quorl_Framework::GameEntry>(true);
    if (entry && entry->loadFailed()) return entry->loadError();
    return std::nullopt;
}

// The first source that is set wins. With only HOME=/home/u and the identifier gapshot, the result
// is /home/u/.local/share/gapshot. A folder from --data-dir is used as it is, without the
// identifier added.
std::string DataFolder(const Options& o, const std::string& identifier) {
    if (!o.dataDir.empty()) return o.dataDir;
    // A variable that is set but empty counts as not set; otherwise the path would become relative
    // to the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / identifier).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / identifier).string();
    return (std::filesystem::path(".") / identifier).string();
}

// Returns a message for the first key that isn't known, or an empty text. It asks Settings for the
// keys, so SetUpProgram loads them first.
std::string UnknownSettingKeys(const Options& o) {
    const std::vector<std::string> known = engine::Settings::Keys();
    for (const auto& [key, value] : o.settings)
        if (std::find(known.begin(), known.end(), key) == known.end())
            return fmt::format("--set: there is no setting \"{}\"; the settings are: {}", key,
                               fmt::join(known, ", "));
    return "";
}

// Returns an empty text on success. The flag is only ever set to true, so the caller must start it
// at false; null is allowed for callers that don't need it.
std::string SetUpProgram(const Options& o, bool* usageFault) {
    engine::Log::SetEchoLevel(o.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    engine::Application::setAssetsPath(
        o.assetsDir.empty() ? engine::Application::DefaultAssetsPath() : o.assetsDir);
    if (!std::filesystem::is_directory(engine::Application::assetsPath()))
        return fmt::format("the assets folder \"{}\" does not exist",
                           engine::Application::assetsPath());
    std::string error;
    if (!engine::Settings::Load(&error)) return error;
    if (error = UnknownSettingKeys(o); !error.empty()) {
        // Only a wrong --set key is the command line's fault; the other errors here end with 1 and
        // without the usage text.
        if (usageFault) *usageFault = true;
        return error;
    }
    // Applied before any setting is read below, so --set app.identifier=other also changes the
    // data folder.
    for (const auto& [key, value] : o.settings)
        engine::Settings::Override(key, value);

    const std::string identifier = engine::Settings::GetString("app.identifier", "gapshot");
    // The identifier names a folder of its own: "../x" would put the player's data elsewhere.
    if (!engine::SafePath::IsPlainFileName(identifier))
        return fmt::format("the setting app.identifier \"{}\" is not a plain folder name",
                           identifier);
    const std::string data = DataFolder(o, identifier);
    // The result is the reason for a failure, empty when the folder is ready. The path is handed
    // to the engine only after that.
    if (const std::string why = engine::SafePath::CreatePrivateFolder(data); !why.empty())
        return fmt::format("cannot create the data folder \"{}\": {}", data, why);
    engine::Application::setPersistentDataPath(data);
    engine::Application::setSystemLocale(engine::Application::EnvironmentLocale());
    engine::Application::setDebugBuild(engine::Settings::GetBool("app.developmentBuild", false));
    if (o.seed) engine::Random::InitState(*o.seed);

    return "";
}

// Needs SetUpProgram to have run. Returns an empty text on success; scenario is null for a run
// without a script.
std::string InstallGame(const nlohmann::json* scenario) {
    std::error_code ec;
    SetupGame();
    // The desktop installs the game as a phone would: its first install time stays in the data
    // folder from the first start on.
    plugins::android::InstallOwnApp(engine::Application::persistentDataPath(),
                                    engine::Settings::GetString("app.identifier", "gapshot"),
                                    engine::Settings::GetString("app.version", "1.0"));
    // The build writes the packaged configuration next to the binary's folder.
    const auto package =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "package";
    // With the binary at /opt/g/bin/gapshot, the package folder is /opt/g/package. The error_code
    // form makes an unreadable path count as absent instead of throwing.
    if (std::filesystem::exists(package / "config.db", ec))
        Script::Data::DataService::SetPackageFolder(package.string());
    engine::SetVideoClipFolder((package / "videos").string());
    const std::string startScene = engine::SceneFile(0);
    if (engine::Resources::Locate(startScene, {}).empty())
        return fmt::format("the start scene {} is missing from the assets", startScene);
    // Comes before the first scene is built, so that the scene's objects start with the scenario's
    // preparations in place.
    if (scenario) PrepareScenario(*scenario);
    // The first scene is built directly so that a fault in it ends the run with its message.
    const auto loaded = engine::BuildScene(startScene);
    if (!loaded) return loaded.error();
    return "";
}

// Gives 0 for success, 1 for a failure, 2 for a bad command line and 3 for a windowless scenario
// that ran but did not pass; RunReplay adds kReplayMismatch.
int Run(const Options& o) {
    if (!o.report.empty()) return report::RunReport(o);
    if (o.autoplay && !o.headless) return UsageFault("--autoplay runs with --headless");
    // Handed over before SetUpProgram, because RunReplay does that setup itself with another data
    // folder.
    if (!o.replay.empty()) return RunReplay(o);
    bool usage = false;
    std::string error = SetUpProgram(o, &usage);
    if (!error.empty()) return usage ? UsageFault(error) : Fail(error);

    nlohmann::json scenario;
    // Read before a window opens or the game is installed, so an unreadable scenario ends the run
    // early.
    if (!o.script.empty() && !ReadScenarioFile(o.script, scenario, error)) return Fail(error);
    // A screenshot needs the window's renderer, with or without --headless.
    std::unique_ptr<WindowSession> window;
    if (!o.headless || !o.screenshot.empty()) {
        std::string windowError;
        window = OpenWindow(o, &windowError);
        if (!window) return Fail(windowError);
    }

    error = InstallGame(o.script.empty() ? nullptr : &scenario);
    if (!error.empty()) return Fail(error);
    ScenarioHooks hooks;
    hooks.startFailure = StartupFailure;
    // Imitates leaving the program and starting it again on the same data folder: save and tear
    // down, reset the engine, set up, install. The seed from --seed is applied again too. The
    // references stay valid because the hooks don't outlive Run's locals.
    hooks.restart = [&o, &scenario]() -> std::string {
        QuitGame();
        engine::ResetAll();
        if (std::string fault = SetUpProgram(o); !fault.empty()) return fault;
        return InstallGame(&scenario);
    };
    if (window) {
        // A scenario with a window plays its steps first (headless frames of the same engine);
        // the window then shows the game from where the steps left it.
        if (!o.script.empty()) {
            const nlohmann::json result = RunScenario(scenario, hooks);
            // With a window a failed scenario ends with 1 and its result goes to standard error;
            // the window is not run.
            if (!result.at("ok").get<bool>()) {
                QuitGame();
                return Fail("the scenario failed: " + scenario::DumpJson(result));
            }
        }
        std::string runError;
        const int code = RunWindow(*window, StartupFailure, &runError);
        QuitGame();
        if (code != 0) return Fail(runError);
        return 0;
    }
    if (!o.script.empty()) {
        const nlohmann::json result = RunScenario(scenario, hooks);
        std::puts(scenario::DumpJson(result, 2).c_str());
        // Asked before QuitGame, which destroys the GameEntry that StartupFailure looks at.
        const bool started = !StartupFailure();
        QuitGame();
        if (!started) return 1;
        return result.at("ok").get<bool>() ? 0 : 3;
    }
    if (o.autoplay) {
        // Headless frames run as fast as they can be computed, so real time would not match the
        // time that passes in the levels.
        FollowGameTime();
        const bool allWon = bot::PlayLevels(o.levelRange, bot::AutoplayLimits{}, StartupFailure,
                                            bot::PrintResultLine, &error);
        const auto failure = StartupFailure();
        QuitGame();
        // A failed start is reported ahead of the error from PlayLevels, since it is the likelier
        // cause.
        if (failure) return Fail(*failure);
        if (!error.empty()) return Fail(error);
        // A lost level gives 1 as well, but without a message from here.
        return allWon ? 0 : 1;
    }
    RunHeadless(o);
    const auto failure = StartupFailure();
    QuitGame();
    if (failure) return Fail(*failure);
    return 0;
}

}  // namespace gapshot
