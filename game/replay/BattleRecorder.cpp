/*
 * Builds one Recording per battle from callbacks and stores it as a numbered file. Install
 * connects the callbacks: Started captures the starting conditions, Heard appends commands, Failed
 * counts wrecks, and Ended fills in the outcome and writes the file. They share one RecorderState,
 * and its recording flag makes the later callbacks ignore whatever arrives outside a battle.
 * Values are limited while recording so that FromJson accepts them when the file is read back.
 */
#include "game/replay/BattleRecorder.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SafePath.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/battle/BattleRun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/data/DataManager.h"
#include "game/framework/AccessPrefs.h"
#include "game/replay/BattleBuild.h"

namespace replay {
namespace {

namespace fs = std::filesystem;
using Script::Data::DataManager;

// current is reused from battle to battle, so it has meaning for callers just while recording is
// true; finished is a separate copy that outlives the next start.
struct RecorderState {
    bool storing = true;
    bool recording = false;
    int firstFrame = 0;
    Recording current;
    std::optional<Recording> finished;
    std::optional<fs::path> last;
};

RecorderState& State() {
    static RecorderState state;
    return state;
}

// Frames count from the battle's start: begun in engine frame 1200, an event in frame 1260 is
// recorded as 60.
int FrameNow() { return engine::Time::frameCount() - State().firstFrame; }

// A negative id is stored as 0, since the reader refuses negative ids. An item the user does not
// hold gets level 0.
Weapon Equipped(int id) {
    Weapon w{std::max(0, id), 0};
    if (const auto* held = DataManager::Instance().GetIUserItem(id)) w.level = held->itemLevel;
    return w;
}

// Adds up the active floors of the current tower alone; towers still to come are not counted.
// Without a current tower the sum is 0.
int HitPointsLeft(const GameAllManager& battle) {
    int left = 0;
    if (const TowerBuilder* tower = battle.CurrentTower())
        for (const auto& floor : tower->towerFloors)
            if (floor && floor->gameObject()->activeInHierarchy()) left += floor->count;
    return left;
}

void Started(uint32_t seed) {
    RecorderState& s = State();
    s.recording = true;
    s.firstFrame = engine::Time::frameCount();
    const GameAllManager* battle = GameAllManager::Current();
    const auto& user = DataManager::Instance().User();
    Recording& r = s.current;
    // Clears the inputs and outcome of the battle before.
    r = Recording{};
    r.build = BattleBuildId();
    r.game = engine::Settings::GetString("app.version", "");
    r.seed = seed;
    r.level = battle ? battle->gameLevel : user.chapter;
    // The reader refuses a chapter below the level, so chapter 5 with level 7 is stored as chapter
    // 7.
    r.chapter = std::max(user.chapter, r.level);
    r.guideStep = user.guideStep;
    r.gun = Equipped(user.gunNowId);
    r.drone1 = Equipped(user.pet1NowId);
    r.drone2 = Equipped(user.pet2NowId);
    r.diamonds = user.diamaond;
    r.videoReady = battle && battle->RewardVideoIsReady();
    r.holdFree = AccessPrefs::IsOn(AccessPrefs::Option::HoldFree);
    // The reader accepts 1 to kMostHomeFrames, so 0 is stored as 1.
    r.homeFrames = std::clamp(BattleRun::FramesSinceBuilt(), 1, kMostHomeFrames);
    // The press that started the battle took effect in this frame.
    r.inputs.push_back({0, BattleCommand::Press, {}});
}

void Heard(const BattleInputEvent& event) {
    RecorderState& s = State();
    if (!s.recording) return;
    s.current.inputs.push_back({FrameNow(), event.command, event.path});
}

void Failed(BattleRun::Failure why) {
    if (State().recording && why == BattleRun::Failure::Wreck) ++State().current.outcome.wrecks;
}

void Ended(BattleRun::End end, int seconds) {
    RecorderState& s = State();
    if (!s.recording) return;
    // From here Current() returns null and further commands are dropped.
    s.recording = false;
    Outcome& o = s.current.outcome;
    o.won = end == BattleRun::End::Won;
    o.frames = FrameNow();
    o.time = std::max(0, seconds);
    if (const GameAllManager* battle = GameAllManager::Current()) {
        o.towers = static_cast<int>(battle->towers.size());
        // A win counts every tower. Otherwise idx is the number cleared: idx 3 of 5 towers gives
        // 3, held within the range the reader demands.
        o.cleared = o.won ? o.towers : std::clamp(battle->idx, 0, o.towers);
        o.hitPoints = o.won ? 0 : HitPointsLeft(*battle);
        o.revives = battle->reliveTime;
    }
    // Copied before the storing test, so a playback that stores nothing still has a result to
    // compare.
    s.finished = s.current;
    if (!s.storing) return;
    std::string error;
    // A failed write also empties last, so LastFile does not name an older battle's file.
    s.last = StoreRecording(RecordingsFolder(), s.current, kKept, &error);
    if (!s.last) engine::Debug::LogWarning("the battle could not be recorded: " + error);
}

// Accepts "17.json" as 17 and refuses "+3.json", "-1.json", "3a.json" and numbers too large for
// long long.
std::optional<long long> NumberOf(const fs::path& file) {
    const std::string name = file.filename().string();
    if (file.extension() != ".json") return std::nullopt;
    const std::string stem = name.substr(0, name.size() - 5);
    long long n = 0;
    const auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
    if (stem.empty() || ec != std::errc() || end != stem.data() + stem.size() || n < 0 ||
        stem.front() == '+')
        return std::nullopt;
    return n;
}

}  // namespace

void BattleRecorder::Install() {
    BattleRun::SetListener({Started, Failed, Ended});
    BattleInput::SetObserver(Heard);
    // The static makes the reset hook register once, even if Install runs again.
    static bool once = [] {
        engine::OnReset([] { State() = RecorderState{}; });
        return true;
    }();
    (void)once;
}

void BattleRecorder::SetStoring(bool storing) { State().storing = storing; }

const std::optional<Recording>& BattleRecorder::LastFinished() { return State().finished; }

const Recording* BattleRecorder::Current() {
    return State().recording ? &State().current : nullptr;
}

std::optional<fs::path> BattleRecorder::LastFile() { return State().last; }

fs::path RecordingsFolder() {
    return fs::path(engine::Application::persistentDataPath()) / kFolderName;
}

// A folder that cannot be opened gives an empty list.
std::vector<fs::path> NumberedRecordings(const fs::path& folder) {
    std::vector<std::pair<long long, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only plain files of ours: a link or a folder by such a name is left alone.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (const auto n = NumberOf(it->path())) found.emplace_back(*n, it->path());
    }
    // Sorts by number, so 9 comes before 10, which sorting by name would reverse.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& [n, path] : found)
        files.push_back(std::move(path));
    return files;
}

std::optional<fs::path> StoreRecording(const fs::path& folder, const Recording& recording, int keep,
                                       std::string* error) {
    if (std::string why = engine::SafePath::CreatePrivateFolder(folder); !why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    std::vector<fs::path> files = NumberedRecordings(folder);
    // The last file has the highest number, and its name has already parsed, so NumberOf has a
    // value here.
    const long long next = files.empty() ? 1 : *NumberOf(files.back()) + 1;
    const fs::path file = folder / (std::to_string(next) + ".json");
    if (!WriteRecording(file, recording, error)) return std::nullopt;
    files.push_back(file);
    // Runs after the write, so a failed write removes nothing. With keep 20 and 21 files, only the
    // first goes. A keep below 1 counts as 1, which spares the new file.
    for (size_t i = 0; i + static_cast<size_t>(std::max(keep, 1)) < files.size(); ++i) {
        std::error_code ec;
        fs::remove(files[i], ec);
    }
    return file;
}

}  // namespace replay
