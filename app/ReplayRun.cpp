/*
 * Plays a recorded battle again on a temporary profile and turns the comparison into an exit code.
 * RunReplay reads the recording, points the program's data folder at a ScratchFolder and installs
 * the game. A ReplayPlayback then drives the battle from its engine hook while RunHeadless or
 * RunInWindow supplies the frames. Verdict compares the recording with the one made during
 * playback. The setup has to precede the installation, and the scratch folder has to outlive the
 * game's shutdown.
 */
#include "app/ReplayRun.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/QuitPath.h"
#include "app/ReplayPlayback.h"
#include "app/Runner.h"
#include "app/WindowMain.h"
#include "app/bot/LevelResult.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/replay/BattleBuild.h"
#include "game/replay/BattleRecorder.h"

namespace gapshot {
namespace {

namespace fs = std::filesystem;

// Headless frames have this fixed length, so game time doesn't depend on the speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;
// A window stays on the end of the battle this long before it closes.
constexpr double kWindowLingerSeconds = 2.0;

// A folder of its own under the temporary folder, removed with everything in it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        // mkdtemp replaces the six X's in place and creates the folder for this user alone. If it
        // fails, path_ stays empty, which RunReplay tests.
        std::string pattern = (fs::temp_directory_path(ec) / "gapshot-replay-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Whether the battle started from what the recording says and heard the same commands.
std::string StartDifferences(const replay::Recording& a, const replay::Recording& b) {
    if (a.seed != b.seed || a.level != b.level || a.gun != b.gun || a.drone1 != b.drone1 ||
        a.drone2 != b.drone2 || a.chapter != b.chapter || a.guideStep != b.guideStep ||
        a.holdFree != b.holdFree)
        return fmt::format(
            "the battle did not start from the recorded state (seed {} level {} "
            "gun {}/{}), but from seed {} level {} gun {}/{}",
            a.seed, a.level, a.gun.id, a.gun.level, b.seed, b.level, b.gun.id, b.gun.level);
    return "";
}

// Describes the first place where the command lists part; a is the recording and b the battle as
// played now.
std::string InputDifferences(const replay::Recording& a, const replay::Recording& b) {
    if (a.inputs == b.inputs) return "";
    size_t i = 0;
    // If one list is the start of the other, the loop stops at the shorter one's end. With three
    // recorded commands and only the first two played, i is 2 and the message says command 3 took
    // effect as nothing.
    while (i < a.inputs.size() && i < b.inputs.size() && a.inputs[i] == b.inputs[i])
        ++i;
    const auto describe = [](const std::vector<replay::TimedInput>& list, size_t at) {
        if (at >= list.size()) return std::string("nothing");
        return fmt::format("{} in frame {}", CommandName(list[at].command), list[at].frame);
    };
    return fmt::format(
        "command {} took effect as {}, where the recording has {} (a button "
        "missing or hidden?)",
        i + 1, describe(b.inputs, i), describe(a.inputs, i));
}

// The verdict on a playback that ended: the result line, or what differs.
int Verdict(const ReplayPlayback& playback) {
    const replay::Recording& recorded = playback.recording();
    const std::string build = replay::BattleBuildId();
    // A different build is no failure by itself: when everything agrees it is only noted on
    // standard error and the result is still 0. The text begins with a space because it follows a
    // finished sentence.
    const std::string madeBy =
        recorded.build == build
            ? ""
            : fmt::format(" It was made by build {} of the battle; this is build {}.",
                          recorded.build, build);
    std::string why = playback.failure();
    // A battle that ran past its recorded end still leaves a partial recording. If that one
    // already started differently, the start explains more than the overrun, so it replaces the
    // message.
    if (!why.empty() && playback.played())
        if (std::string start = StartDifferences(recorded, *playback.played()); !start.empty())
            why = start;
    if (why.empty()) {
        const replay::Recording& played = *playback.played();
        // Checked from cause to effect: a wrong start can change the outcome and the commands too,
        // so only the first difference found is reported.
        why = StartDifferences(recorded, played);
        if (why.empty()) why = replay::Differences(recorded.outcome, played.outcome);
        if (why.empty()) why = InputDifferences(recorded, played);
        if (why.empty()) {
            if (!madeBy.empty())
                std::fprintf(stderr, "gapshot: the replay plays back as recorded.%s\n",
                             madeBy.c_str());
            bot::LevelResult line = bot::ResultOf(played);
            bot::TakePlayerRecord(line);
            bot::PrintResultLine(line);
            return 0;
        }
    }
    std::fprintf(stderr, "gapshot: the replay does not play back as recorded: %s.%s\n", why.c_str(),
                 madeBy.c_str());
    return kReplayMismatch;
}

// No frame or time limit of the command line applies here; the playback itself decides when it is
// over.
void RunHeadless(const ReplayPlayback& playback) {
    auto& engine = engine::Engine::Get();
    while (!playback.done() && !engine::Application::quitRequested() && !StartupFailure())
        engine.Tick(kFrame);
}

int RunInWindow(WindowSession& session, const ReplayPlayback& playback, std::string* error) {
    double endedAt = -1;
    auto& engine = engine::Engine::Get();
    // Starts counting at the first interface phase that finds the playback done: ended at 40.0
    // seconds, it asks to quit from 42.0 on.
    const int watch = engine.AddHook(engine::Phase::Interface, [&] {
        if (!playback.done()) return;
        if (endedAt < 0) endedAt = engine::Time::unscaledTime();
        if (engine::Time::unscaledTime() - endedAt >= kWindowLingerSeconds)
            engine::Application::Quit();
    });
    const int code = RunWindow(session, StartupFailure, error);
    // The hook refers to locals of this function, so it must be gone before they are.
    engine.RemoveHook(watch);
    return code;
}

}  // namespace

int RunReplay(const Options& o) {
    std::string error;
    const auto recording = replay::ReadRecording(o.replay, &error);
    if (!recording) return Fail(fmt::format("\"{}\" cannot be played back: {}", o.replay, error));
    // Declared before the window and the playback, so it is destroyed after both and the folder
    // goes only once QuitGame has saved.
    ScratchFolder scratch;
    if (scratch.path().empty()) return Fail("no scratch folder for the replay's profile");
    // DataFolder prefers dataDir to the usual places, which keeps this run out of the player's own
    // folder.
    Options play = o;
    play.dataDir = scratch.path();
    bool usage = false;
    error = SetUpProgram(play, &usage);
    if (!error.empty()) return usage ? UsageFault(error) : Fail(error);
    // Set before the scene is built, so the game reads a clock tied to game time from its first
    // frame on.
    FollowGameTime();

    std::unique_ptr<WindowSession> window;
    if (!o.headless || !o.screenshot.empty()) {
        window = OpenWindow(play, &error);
        if (!window) return Fail(error);
    }
    error = InstallGame(nullptr);
    if (!error.empty()) return Fail(error);
    replay::BattleRecorder::SetStoring(false);

    int code = 0;
    {
        // The block ends the playback before the QuitGame below: its destructor removes the input
        // hook and lifts the closing of BattleInput before the scene is torn down.
        ReplayPlayback playback(*recording);
        if (window) {
            code = RunInWindow(*window, playback, &error);
        } else {
            RunHeadless(playback);
        }
        // A failed start comes before any verdict, as there was no proper battle to judge.
        if (const auto failure = StartupFailure()) {
            QuitGame();
            return Fail(*failure);
        }
        // A window closed before the end, or a screenshot taken, says nothing of the battle.
        if (code == 0 && (playback.done() || !window)) code = Verdict(playback);
    }
    QuitGame();
    // Verdict gives 0 or kReplayMismatch and prints its own message, so a 1 comes from the window,
    // whose error is still unprinted.
    if (code == 1 && !error.empty()) return Fail(error);
    return code;
}

}  // namespace gapshot
