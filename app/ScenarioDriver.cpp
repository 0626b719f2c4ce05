#include "app/ScenarioDriver.h"

#include "app/bot/AutoPlayer.h"
#include "app/bot/Screen.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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
constexpr float kFrame = 1.0f / 60.0f;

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

struct Run {
    json dumps = json::array();
    json failures = json::array();
    std::vector<engine::LogLine> log;
    engine::TestClock* clock = nullptr;
};

void Frames(Run& run, int n) {
    for (int i = 0; i < n && !engine::Application::quitRequested(); ++i) {
        run.clock->AdvanceSeconds(kFrame);
        engine::Engine::Get().Tick(kFrame);
    }
}

std::filesystem::path DataFile(const char* name) {
    return std::filesystem::path(engine::Application::persistentDataPath()) / name;
}

// Every row of one table of user.db. The name comes from the scenario, so it is checked against
// the tables the database has and quoted; it never reaches the SQL text otherwise.
json DumpTable(const std::string& name) {
    const auto file = DataFile("user.db");
    if (!std::filesystem::exists(file)) throw std::runtime_error("there is no user.db yet");
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    SQLite::Statement known(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    known.bind(1, name);
    if (!known.executeStep() || known.getColumn(0).getInt() == 0)
        throw std::runtime_error(fmt::format("user.db has no table \"{}\"", name));
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    SQLite::Statement rows(db, "SELECT * FROM " + quoted);
    json out = json::array();
    while (rows.executeStep()) {
        json row = json::object();
        for (int i = 0; i < rows.getColumnCount(); ++i) {
            const SQLite::Column c = rows.getColumn(i);
            if (c.isInteger())
                row[c.getName()] = c.getInt64();
            else if (c.isFloat())
                row[c.getName()] = c.getDouble();
            else if (c.isNull())
                row[c.getName()] = nullptr;
            else
                row[c.getName()] = c.getString();
        }
        out.push_back(std::move(row));
    }
    return out;
}

json DumpAnalytics() {
    json out = json::array();
    std::ifstream in(DataFile("analytics.jsonl"));
    std::string line;
    while (std::getline(in, line)) {
        auto j = json::parse(line, nullptr, false);
        out.push_back(j.is_discarded() ? json(line) : j);
    }
    return out;
}

json DumpLog(const Run& run) {
    static const char* kLevels[] = {"debug", "warning", "error"};
    json out = json::array();
    for (const auto& l : run.log)
        out.push_back({{"level", kLevels[static_cast<int>(l.level)]}, {"text", l.text}});
    return out;
}

json Dump(const json& step, const Run& run) {
    const std::string kind = step.at("dump").get<std::string>();
    if (kind == "texts") {
        json out = json::object();
        for (const auto& p : step.at("paths")) {
            const auto text = engine::input::TextAt(p.get<std::string>());
            out[p.get<std::string>()] = text ? json(*text) : json(nullptr);
        }
        return out;
    }
    if (kind == "table") return DumpTable(step.at("name").get<std::string>());
    if (kind == "analytics") return DumpAnalytics();
    if (kind == "log") return DumpLog(run);
    throw std::runtime_error(fmt::format("unknown dump \"{}\"", kind));
}

engine::Vec2 PointOf(const json& where) {
    if (where.is_string()) {
        const auto p = engine::input::ScreenPoint(where.get<std::string>());
        if (!p)
            throw std::runtime_error(
                fmt::format("\"{}\" is not on screen", where.get<std::string>()));
        return *p;
    }
    if (!where.is_array() || where.size() != 2)
        throw std::runtime_error("a screen point is [x, y] or an interface path");
    return {where[0].get<float>(), where[1].get<float>()};
}

// Press, one move a frame along the line, release: the interface sees a drag over frames.
void Drag(const json& step, Run& run) {
    const engine::Vec2 from = PointOf(step.at("drag"));
    engine::Vec2 to = from;
    if (step.contains("to"))
        to = PointOf(step.at("to"));
    else if (step.contains("by"))
        to = from + PointOf(step.at("by"));
    else
        throw std::runtime_error("a drag needs \"to\" or \"by\"");
    const int frames = std::max(1, step.value("frames", 10));
    engine::input::DragStart(from);
    Frames(run, 1);
    for (int i = 1; i <= frames; ++i) {
        engine::input::DragMove(from + (to - from) * (static_cast<float>(i) / frames));
        Frames(run, 1);
    }
    engine::input::DragEnd(to);
    Frames(run, 1);
}

void DoStep(const json& step, Run& run, size_t index) {
    if (!step.is_object()) throw std::runtime_error("a step is a JSON object");
    if (step.contains("frames")) {
        Frames(run, step.at("frames").get<int>());
    } else if (step.contains("seconds")) {
        const double s = step.at("seconds").get<double>();
        Frames(run, static_cast<int>(s / kFrame + 0.999));
    } else if (step.contains("bot")) {
        // The bot plays for that much game time (a video it asks for plays on the ad network).
        gapshot::bot::AutoPlayer bot;
        const double s = step.at("bot").get<double>();
        const std::string until = step.value("until", "");
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.999); ++i) {
            if (engine::Application::quitRequested()) break;
            if (!until.empty() && gapshot::bot::Shows(until)) break;
            bot.BeforeFrame(kFrame);
            Frames(run, 1);
        }
        bot.Reset();
        Frames(run, 1);
    } else if (step.contains("press") || step.contains("release")) {
        const bool press = step.contains("press");
        if (step.at(press ? "press" : "release") != "touch")
            throw std::runtime_error("only the touch button can be pressed or released");
        if (!(press ? engine::input::PressTouch() : engine::input::ReleaseTouch()))
            throw std::runtime_error("no uncovered, active \"touchScreen\"");
    } else if (step.contains("drag")) {
        Drag(step, run);
    } else if (step.contains("click")) {
        const std::string path = step.at("click").get<std::string>();
        if (!engine::input::Click(path))
            throw std::runtime_error(fmt::format("\"{}\" could not be clicked", path));
    } else if (step.contains("network")) {
        engine::Application::setInternetReachability(
            step.at("network").get<bool>()
                ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                : engine::NetworkReachability::NotReachable);
    } else if (step.contains("setting")) {
        for (const auto& [key, value] : step.at("setting").items())
            engine::Settings::Override(key,
                                       value.is_string() ? value.get<std::string>() : value.dump());
    } else if (step.contains("clock")) {
        run.clock->AdvanceSeconds(step.at("clock").get<double>());
    } else if (step.contains("ads")) {
        DriveAds(step.at("ads").get<std::string>());
    } else if (step.contains("dump")) {
        run.dumps.push_back(
            {{"step", index}, {"dump", step.at("dump")}, {"value", Dump(step, run)}});
    } else {
        throw std::runtime_error("unknown step " + step.dump());
    }
}

}  // namespace

void PrepareScenario(const nlohmann::json& scenario) {
    if (scenario.value("ads", "") == "scripted")
        g_scriptedAds = &plugins::ads::ScriptedAdProvider::Install();
}

nlohmann::json RunScenario(const nlohmann::json& scenario) {
    Run run;
    const int sink =
        engine::Log::AddSink([&run](const engine::LogLine& l) { run.log.push_back(l); });
    engine::TestClock clock(engine::Clock::NowMs());
    run.clock = &clock;
    const json& steps = scenario.contains("steps") ? scenario.at("steps") : json::array();
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            DoStep(steps[i], run, i);
        } catch (const std::exception& e) {
            run.failures.push_back({{"step", i}, {"error", e.what()}});
        }
    }
    engine::Log::RemoveSink(sink);
    return {{"ok", run.failures.empty()}, {"dumps", run.dumps}, {"failures", run.failures}};
}

bool ReadScenarioFile(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("cannot read the scenario file \"{}\"", path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    try {
        out = json::parse(ss.str());
    } catch (const json::parse_error& e) {
        error = fmt::format("{}: {}", path, e.what());
        return false;
    }
    if (!out.is_object() || !out.contains("steps") || !out.at("steps").is_array()) {
        error = fmt::format("{}: a scenario is an object with a \"steps\" array", path);
        return false;
    }
    return true;
}

}  // namespace gapshot
