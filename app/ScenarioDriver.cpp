/*
 * Reads a scenario, carries out its steps one after the other on the live engine and gathers dumps
 * and failures into one JSON result. The scripted ad network has to be chosen by PrepareScenario
 * before RunScenario, because the ad steps go through the pointer it sets. During the run a Run
 * object owns a test clock and a log sink, and frames advance that clock and the engine by the
 * same fixed time. A step reports trouble by throwing; the loop records the message under the
 * step's index and goes on with the next one.
 */
#include "app/ScenarioDriver.h"

#include "app/ScenarioDrag.h"
#include "app/ScenarioDumps.h"
#include "app/ScenarioValues.h"
#include "app/bot/AutoPlayer.h"
#include "app/bot/Screen.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/PlayerInput.h"
#include "plugins/ads/ScriptedAdProvider.h"

namespace gapshot {
namespace {

using nlohmann::json;
using namespace scenario;
constexpr float kFrame = 1.0f / 60.0f;

// Not owned here. Null means the scenario did not choose the scripted network, and DriveAds then
// throws.
plugins::ads::ScriptedAdProvider* g_scriptedAds = nullptr;

void DriveAds(const std::string& what) {
    if (!g_scriptedAds)
        throw std::runtime_error(
            "the scenario did not ask for the scripted ad network "
            "(\"ads\": \"scripted\" at the top level)");
    auto& ads = *g_scriptedAds;
    if (what == "videoReady")
        ads.MakeVideoReady(true);
    else if (what == "videoUnready")
        ads.MakeVideoReady(false);
    else if (what == "finishVideo")
        ads.FinishVideo();
    else if (what == "closeVideoEarly")
        ads.CloseVideoEarly();
    else if (what == "interstitialReady")
        ads.MakeInterstitialReady();
    else if (what == "failInterstitialLoad")
        ads.FailInterstitialLoad();
    else if (what == "closeInterstitial")
        ads.CloseInterstitial();
    else
        throw std::runtime_error(fmt::format("unknown ad step \"{}\"", what));
}

// What a run keeps across its steps. The wall clock and the log capture are installed again after
// a restart, which resets the engine.
class Run {
  public:
    explicit Run(const ScenarioHooks& hooks) : hooks_(hooks) {
        sources_.log = &log_;
        // Taken before the first step, so an analytics dump leaves out the lines that earlier runs
        // wrote.
        sources_.analyticsFrom = AnalyticsEnd();
        Install(engine::Clock::NowMs());
    }
    // The sink's callback holds this object's address, so it must be gone before the log vector is
    // destroyed.
    ~Run() { engine::Log::RemoveSink(sink_); }

    // Runs up to n frames, fewer once the game has asked to quit. The clock moves before the tick,
    // so a frame already sees the wall time at its own end.
    void Frames(int n) {
        for (int i = 0; i < n && !engine::Application::quitRequested(); ++i) {
            clock_->AdvanceSeconds(kFrame);
            engine::Engine::Get().Tick(kFrame);
        }
    }
    void MoveClock(double seconds) { clock_->AdvanceSeconds(seconds); }

    // Carries the scenario's time over the restart, so clock steps made earlier still count. The
    // captured log lines are kept as well, but the sink is off while the hook runs.
    void Restart() {
        if (!hooks_.restart) throw std::runtime_error("this run cannot restart the game");
        const int64_t now = clock_->NowMs();
        engine::Log::RemoveSink(sink_);
        // The quit still reads this run's clock (the time of leaving); the engine's reset then
        // puts the system clock back, and a new scenario clock takes over from the same time.
        const std::string fault = hooks_.restart();
        // Assigning a new clock directly would construct it before the old one is destroyed; the
        // reset makes the old one go first.
        clock_.reset();
        // Comes before the throw, so the steps after a failed restart still have a clock and a log
        // sink.
        Install(now);
        if (!fault.empty()) throw std::runtime_error("the game did not start again: " + fault);
    }

    std::optional<std::string> StartFailure() const {
        return hooks_.startFailure ? hooks_.startFailure() : std::nullopt;
    }

    const DumpSources& sources() const { return sources_; }
    json dumps = json::array();
    json failures = json::array();

  private:
    void Install(int64_t nowMs) {
        clock_ = std::make_unique<engine::TestClock>(nowMs);
        sink_ = engine::Log::AddSink([this](const engine::LogLine& l) { log_.push_back(l); });
    }

    // A reference only: the caller's hooks must outlive the run.
    const ScenarioHooks& hooks_;
    std::vector<engine::LogLine> log_;
    DumpSources sources_;
    std::unique_ptr<engine::TestClock> clock_;
    int sink_ = 0;
};

// The bot plays for that much game time (a video it asks for plays on the ad network), or until
// the object at `until` shows.
void LetTheBotPlay(Run& run, double seconds, const std::string& until) {
    gapshot::bot::AutoPlayer bot;
    // Rounds up to whole frames as the "seconds" step does: 5 seconds give 300 turns. Both stop
    // conditions are checked before the frame, so the bot does not play at all if `until` already
    // shows.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.999); ++i) {
        if (engine::Application::quitRequested()) break;
        if (!until.empty() && gapshot::bot::Shows(until)) break;
        bot.BeforeFrame(kFrame);
        run.Frames(1);
    }
    // The bot is reset on each way out of the loop and one more frame follows, so a full 5 seconds
    // take 301 frames.
    bot.Reset();
    run.Frames(1);
}

// Overrides are applied one at a time: when a value is refused, those handled before it stay in
// force.
void ApplySettings(const json& step) {
    const json& settings = step.at("setting");
    if (!settings.is_object())
        throw std::runtime_error("\"setting\" wants an object of keys and values");
    for (const auto& [key, value] : settings.items()) {
        if (value.is_structured())
            throw std::runtime_error(
                fmt::format("setting \"{}\" wants a text, a number or true/false", key));
        // A text is passed without its JSON quotes; a number or a flag is passed as JSON writes
        // it, so true and "true" give the same override.
        engine::Settings::Override(key,
                                   value.is_string() ? value.get<std::string>() : DumpJson(value));
    }
}

// Carries out one step or throws; `index` is only used to label a dump with its step.
void DoStep(const json& step, Run& run, size_t index) {
    if (!step.is_object()) throw std::runtime_error("a step is a JSON object");
    if (step.contains("frames")) {
        run.Frames(Count(step, "frames", kMostFrames));
    } else if (step.contains("seconds")) {
        const double s = Seconds(step, "seconds", 0, kMostSeconds);
        // Adding 0.999 before the cut to int rounds a part frame up: 0.02 s is 1.2 frames, which
        // becomes 2. A plain ceiling could add a frame where float error leaves a whole count
        // slightly too high.
        run.Frames(static_cast<int>(s / kFrame + 0.999));
    } else if (step.contains("bot")) {
        LetTheBotPlay(run, Seconds(step, "bot", 0, kMostSeconds),
                      step.contains("until") ? Text(step, "until") : "");
    } else if (step.contains("press") || step.contains("release")) {
        const bool press = step.contains("press");
        if (Text(step, press ? "press" : "release") != "touch")
            throw std::runtime_error("only the touch button can be pressed or released");
        if (!(press ? engine::input::PressTouch() : engine::input::ReleaseTouch()))
            throw std::runtime_error("no uncovered, active \"touchScreen\"");
    } else if (step.contains("drag")) {
        // The drag gets its frames from the run, so the clock and the quit check apply to it as to
        // other steps.
        Drag(step, [&run](int n) { run.Frames(n); });
    } else if (step.contains("click")) {
        const std::string path = Text(step, "click");
        if (!engine::input::Click(path))
            throw std::runtime_error(fmt::format("\"{}\" could not be clicked", path));
    } else if (step.contains("network")) {
        engine::Application::setInternetReachability(
            Flag(step, "network") ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                  : engine::NetworkReachability::NotReachable);
    } else if (step.contains("setting")) {
        ApplySettings(step);
    } else if (step.contains("clock")) {
        run.MoveClock(Seconds(step, "clock", -kMostClockSeconds, kMostClockSeconds));
    } else if (step.contains("restart")) {
        run.Restart();
    } else if (step.contains("ads")) {
        DriveAds(Text(step, "ads"));
    } else if (step.contains("dump")) {
        // Read before anything is stored, so a dump that throws leaves a failure and no
        // half-filled entry.
        json value = Dump(step, run.sources());
        run.dumps.push_back(
            {{"step", index}, {"dump", step.at("dump")}, {"value", std::move(value)}});
    } else {
        throw std::runtime_error("unknown step " + DumpJson(step));
    }
}

}  // namespace

void PrepareScenario(const nlohmann::json& scenario) {
    // Cleared first, so a scenario without the scripted network cannot reach one left from an
    // earlier call.
    g_scriptedAds = nullptr;
    auto ads = scenario.find("ads");
    if (ads != scenario.end() && *ads == "scripted")
        g_scriptedAds = &plugins::ads::ScriptedAdProvider::Install();
}

nlohmann::json RunScenario(const nlohmann::json& scenario, const ScenarioHooks& hooks) {
    Run run(hooks);
    // Gives `steps` something lasting to refer to when the key is absent; such a scenario runs
    // nothing and is ok.
    static const json kNoSteps = json::array();
    auto found = scenario.find("steps");
    const json& steps = found != scenario.end() ? *found : kNoSteps;
    for (size_t i = 0; i < steps.size(); ++i) {
        // The catch sits inside the loop so that one failed step does not end the run. The start
        // check below follows failed steps too, so one index can appear twice in the failures, as
        // after a restart that went wrong.
        try {
            DoStep(steps[i], run, i);
        } catch (const std::exception& e) {
            run.failures.push_back({{"step", i}, {"error", e.what()}});
        }
        // A game that could not start makes every later step meaningless.
        if (const auto failure = run.StartFailure()) {
            run.failures.push_back({{"step", i}, {"error", "the game did not start: " + *failure}});
            break;
        }
    }
    return {{"ok", run.failures.empty()}, {"dumps", run.dumps}, {"failures", run.failures}};
}

bool ReadScenarioFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the scenario file \"{}\"", path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Has to come before the parse, so that a document nested too deeply is never built.
    if (!DepthWithin(text, kMostDepth)) {
        error = fmt::format("{}: nested deeper than {} arrays or objects", path, kMostDepth);
        return false;
    }
    try {
        // From here on `out` holds the parsed document even if a check below returns false;
        // callers should use it only on true.
        out = json::parse(text);
    } catch (const json::exception& e) {
        error = fmt::format("{}: {}", path, e.what());
        return false;
    }
    if (!out.is_object() || !out.contains("steps") || !out.at("steps").is_array()) {
        error = fmt::format("{}: a scenario is an object with a \"steps\" array", path);
        return false;
    }
    if (out.contains("ads") && !out["ads"].is_string()) {
        error = fmt::format("{}: \"ads\" wants a text (\"scripted\")", path);
        return false;
    }
    return true;
}

}  // namespace gapshot
