#include "app/ScenarioDumps.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/ScenarioValues.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCheck.h"
#include "plugins/publisher/AnalyticsLog.h"

namespace gapshot::scenario {
namespace {

using nlohmann::json;

std::filesystem::path DataFile(const char* name) {
    return std::filesystem::path(engine::Application::persistentDataPath()) / name;
}

std::filesystem::path AnalyticsFile() { return plugins::publisher::AnalyticsLog::Path(); }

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

// The lines sent since `from`; a line that is not JSON (torn by a kill) is given as its text.
json DumpAnalytics(long long from) {
    json out = json::array();
    std::ifstream in(AnalyticsFile(), std::ios::binary);
    // A file shorter than where the run began was replaced: all of it is this run's.
    if (in.seekg(0, std::ios::end) && in.tellg() >= from)
        in.seekg(from);
    else
        in.seekg(0);
    std::string line;
    while (std::getline(in, line)) {
        auto j = json::parse(line, nullptr, false);
        out.push_back(j.is_discarded() ? json(line) : j);
    }
    return out;
}

json DumpLog(const std::vector<engine::LogLine>& log) {
    static const char* kLevels[] = {"debug", "warning", "error"};
    json out = json::array();
    for (const auto& l : log)
        out.push_back({{"level", kLevels[static_cast<int>(l.level)]}, {"text", l.text}});
    return out;
}

// One value per path, null where the path leads nowhere or to an object without the part read.
template <class Read>
json ByPath(const json& step, Read read) {
    json out = json::object();
    for (const std::string& path : Texts(step, "paths")) {
        const engine::GameObject* go = engine::input::FindObject(path);
        out[path] = go ? read(*go) : json(nullptr);
    }
    return out;
}

// Shown to the player: active in the hierarchy and not faded out by a canvas group.
bool Visible(const engine::GameObject& go) {
    return go.activeInHierarchy() && engine::CanvasGroup::EffectAt(&go).alpha > 0.0f;
}

// The texts shown under `path` that draw a box for some character or do not fit their rect.
json DumpTextFaults(const std::string& path) {
    const engine::GameObject* root = engine::input::FindObject(path);
    if (!root) throw std::runtime_error(fmt::format("there is no \"{}\"", path));
    const engine::TextCheckResult r = engine::TextCheck::Under(*root);
    json faults = json::array();
    for (const auto& f : r.faults)
        faults.push_back({{"path", f.path}, {"text", f.text}, {"fault", f.fault}});
    return {{"texts", r.texts}, {"characters", r.characters}, {"faults", faults}};
}

}  // namespace

long long AnalyticsEnd() {
    std::error_code ec;
    const auto size = std::filesystem::file_size(AnalyticsFile(), ec);
    return ec ? 0 : static_cast<long long>(size);
}

json Dump(const json& step, const DumpSources& sources) {
    const std::string kind = Text(step, "dump");
    if (kind == "texts")
        return ByPath(step, [](const engine::GameObject& go) -> json {
            const auto* t = go.GetComponent<engine::Text>();
            return t ? json(t->text) : json(nullptr);
        });
    if (kind == "visible")
        return ByPath(step, [](const engine::GameObject& go) -> json { return Visible(go); });
    if (kind == "fill")
        return ByPath(step, [](const engine::GameObject& go) -> json {
            const auto* image = go.GetComponent<engine::Image>();
            return image ? json(image->fillAmount()) : json(nullptr);
        });
    if (kind == "rotation")
        return ByPath(step, [](const engine::GameObject& go) -> json {
            const auto e = go.transform()->localEulerAngles();
            return json::array({e.x, e.y, e.z});
        });
    if (kind == "text_faults") return DumpTextFaults(Text(step, "under"));
    if (kind == "table") return DumpTable(Text(step, "name"));
    if (kind == "analytics") return DumpAnalytics(sources.analyticsFrom);
    if (kind == "log") return DumpLog(*sources.log);
    throw std::runtime_error(fmt::format("unknown dump \"{}\"", kind));
}

}  // namespace gapshot::scenario
