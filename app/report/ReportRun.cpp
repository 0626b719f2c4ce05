/*
 * Runs a whole report: prepares the folder and profile, sets up the game, lets the bot play the
 * range, measures the prize draws, closes the game and then writes the files. During play the step
 * callback feeds the watch after each tick, and the result callback joins what the watch gathered
 * with the bot's result into a row. Rows and odds are plain data, so the writing needs no running
 * game.
 */
#include "app/report/ReportRun.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/QuitPath.h"
#include "app/Runner.h"
#include "app/report/DrawTally.h"
#include "app/report/LevelWatch.h"
#include "app/report/MarginChart.h"
#include "app/report/ReportTable.h"
#include "engine/core/Engine.h"

namespace gapshot::report {
namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::fprintf(stderr, "gapshot: %s\n", message.c_str());
    return 1;
}

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a write that fails only then, on a full disk
    // for instance, is still reported.
    out.close();
    if (out) return true;
    *error = fmt::format("cannot write {}", path.string());
    return false;
}

std::string OddsSummary(const std::vector<OutcomeOdds>& odds) {
    std::string out = fmt::format("odds over {} draws (table / exact / measured):\n", kDraws);
    for (const auto& o : odds)
        out += fmt::format("  {} {}: {:.0f}% / {:.0f}% / {:.1f}%\n", o.draw, o.outcome, o.table,
                           o.exact, o.measured);
    return out;
}

}  // namespace

int RunReport(const Options& given) {
    const fs::path folder = given.report;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        return Fail(fmt::format("cannot make the report folder {}", folder.string()));
    Options o = given;
    // The bot starts from a fresh profile of its own, never the player's.
    if (o.dataDir.empty()) {
        o.dataDir = (folder / "profile").string();
        // Clears what an earlier report into the same folder left behind. A data folder named in
        // the options is used as it stands and not deleted.
        fs::remove_all(o.dataDir, ec);
    }
    bool usage = false;
    if (std::string error = SetUpProgram(o, &usage); !error.empty())
        return usage ? UsageFault(error) : Fail(error);
    if (std::string error = InstallGame(nullptr); !error.empty()) return Fail(error);
    // As in --autoplay: the clock follows game time, so interstitials and timers fall on the
    // same frames however fast the machine is.
    FollowGameTime();

    LevelWatch watch;
    std::vector<LevelRow> rows;
    bot::AutoplayLimits limits;
    // The watch compares successive samples, so it has to look after the tick that changed the
    // clock and the diamonds.
    limits.step = [&watch](float frame) {
        engine::Engine::Get().Tick(frame);
        watch.AfterFrame();
    };
    std::string error;
    const bool allWon = bot::PlayLevels(
        o.levelRange, limits, StartupFailure,
        [&](const bot::LevelResult& r) { rows.push_back(MakeRow(r, watch.Take())); }, &error);
    const auto failure = StartupFailure();
    std::vector<OutcomeOdds> odds;
    if (!failure && error.empty()) odds = MeasureDraws(kDraws);
    // Comes after the draws, which need the loaded tables, and before the failure checks, so the
    // game is closed on those paths too.
    QuitGame();
    if (failure) return Fail(*failure);
    if (!error.empty()) return Fail(error);

    const std::string summary = Summary(rows) + OddsSummary(odds);
    // The first failed write skips the rest, while files already written stay. Lost levels do not
    // prevent the writing; they only change the exit code.
    if (!WriteText(folder / "levels.csv", TableCsv(rows), &error) ||
        !WriteText(folder / "odds.csv", OddsCsv(odds), &error) ||
        !WriteText(folder / "summary.txt", summary, &error) ||
        !MarginChart(rows).WritePng((folder / "margins.png").string(), &error))
        return Fail(error);
    std::fputs(summary.c_str(), stdout);
    return allWon ? 0 : 1;
}

}  // namespace gapshot::report
