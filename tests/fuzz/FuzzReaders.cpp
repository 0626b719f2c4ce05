// A corpus runner per reader of outside text: the scenario file, the remote settings, the
// preferences and each JSON document. Every input is a seed (shipped files, the JSON parsing
// test suite) or a mutation of one; for a bounded time each must be read or refused with a
// message, without an exception escaping and without a crash (the sanitizer build catches what
// the release build hides). A finding is written to the working folder and fails the run.
//
//   fuzz_readers TARGET SECONDS SEED_PATH...
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "Mutator.h"
#include "app/ScenarioDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/GameResConfig.h"
#include "game/framework/GameCloudData.h"
#include "game/framework/LanguageData.h"
#include "game/framework/OffLineData.h"
#include "game/framework/SettlementProbabilityData.h"

namespace {

namespace fs = std::filesystem;

// Reads one input; false with the reason when it refuses it.
using Reader = std::function<bool(const std::string& text, std::string& error)>;

fs::path Scratch() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "gapshot-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return fs::path(tmpl);
    }();
    return dir;
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

template <class Doc>
Reader Document() {
    return [](const std::string& text, std::string& error) {
        return Doc::Instance().SetData(text, error);
    };
}

bool ReadPreferences(const std::string& text, std::string& error) {
    engine::ResetAll();
    engine::Application::setPersistentDataPath(Scratch().string());
    for (const auto& e : fs::directory_iterator(Scratch()))
        fs::remove(e.path());
    Write(Scratch() / "prefs.json", text);
    engine::LogCapture log;
    engine::PlayerPrefs::GetInt("level");
    const bool keptAside = !fs::exists(Scratch() / "prefs.json");
    // Whatever was read, writing back (with text that is not UTF-8) must work.
    engine::PlayerPrefs::SetString("name", std::string("\xff\xfe", 2) + text.substr(0, 16));
    if (!engine::PlayerPrefs::Save()) {
        error = "the preferences could not be written back";
        return false;
    }
    if (!keptAside) return true;
    const auto errors = log.Texts(engine::LogLevel::Error);
    error = errors.empty() ? "" : errors.front();
    return false;
}

const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> readers = {
        {"scenario",
         [](const std::string& text, std::string& error) {
             const fs::path file = Scratch() / "scenario.json";
             Write(file, text);
             nlohmann::json scenario;
             return gapshot::ReadScenarioFile(file.string(), scenario, error);
         }},
        {"remote-settings",
         [](const std::string& text, std::string& error) {
             Script::Data::GameCloudData settings;
             return settings.Parse(text, error);
         }},
        {"preferences", ReadPreferences},
        {"language", Document<Quorl_Framework::LanguageData>()},
        {"offline", Document<Quorl_Framework::OffLineData>()},
        {"settlement", Document<Quorl_Framework::SettlementProbabilityData>()},
        {"resources",
         [](const std::string& text, std::string& error) {
             auto result = GameResConfig::FromJsonText(text, "GameResConfig.json");
             if (!result) error = result.error();
             return static_cast<bool>(result);
         }},
    };
    return readers;
}

int Finding(const std::string& target, const std::string& input, const std::string& what) {
    const std::string file = "fuzz-finding-" + target + ".bin";
    Write(file, input);
    std::fprintf(stderr, "fuzz_readers %s: %s (input kept as %s)\n", target.c_str(), what.c_str(),
                 file.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !Readers().count(argv[1])) {
        std::fprintf(stderr, "usage: fuzz_readers TARGET SECONDS SEED_PATH...\ntargets:");
        for (const auto& [name, reader] : Readers())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string target = argv[1];
    const double seconds = std::atof(argv[2]);
    const Reader& read = Readers().at(target);
    engine::Log::SetEcho(false);

    std::vector<std::string> paths(argv + 3, argv + argc);
    std::vector<std::string> seeds = fuzz::LoadSeeds(paths);
    const std::uint32_t seed =
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    fuzz::Mutator mutator(seeds, seed);

    auto tryOne = [&](const std::string& input) -> int {
        std::string error;
        try {
            if (!read(input, error) && error.empty())
                return Finding(target, input, "refused without a message");
        } catch (const std::exception& e) {
            return Finding(target, input, std::string("an exception escaped: ") + e.what());
        }
        return 0;
    };
    for (const auto& s : seeds)
        if (int code = tryOne(s)) return code;
    long runs = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (int code = tryOne(mutator.Next())) return code;
        ++runs;
    }
    std::printf("fuzz_readers %s: %zu seeds, %ld mutations (seed %u), nothing found\n",
                target.c_str(), seeds.size(), runs, seed);
    fs::remove_all(Scratch());
    return 0;
}
