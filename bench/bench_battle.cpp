// One headless frame of a battle in full swing: the rings turning, bullets in flight, both drones
// firing, the HUD updating every frame; and the heap allocations such a frame makes (a counting
// global operator new; the aim is none once the battle is under way).
//
// The battle is the real game scene at level 10 (three rings) with both drones owned. Its floors
// are given more hit points than any bullet can take and its clock a long allowance, so the same
// battle runs for every iteration; the bot holds the finger whenever a shot would pass (its own
// looking is not counted). Bullets are still spawned and destroyed twice a second, so the count
// per frame shows those allocations spread over the frames. The second run has the high-contrast
// HUD on, whose outlines follow their texts every frame.
//
// The first ten seconds of that battle are counted apart ("first_frames_allocs"): the first
// battle after the scene loaded is where the pools of bullets and effects would have to grow.
#include <benchmark/benchmark.h>

#include "bench/CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/Runner.h"
#include "app/bot/AutoPlayer.h"
#include "app/bot/Screen.h"
#include "engine/core/Engine.h"
#include "engine/ui/PlayerInput.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/TowerBuilder.h"
#include "game/battle/TowerFloorData.h"
#include "game/data/DataManager.h"
#include "game/framework/AccessPrefs.h"
#include "game/ui/HighContrastHud.h"
#include "game/ui/UiController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Battle {
    gapshot::bot::AutoPlayer bot;
    std::string error;
    long firstFramesAllocations = 0;  // made by the engine's frames in the warm-up

    // A frame, with the allocations of the engine's own part (not the bot's) returned.
    long Frame() {
        bot.BeforeFrame(kFrame);
        const long before = bench::Allocations();
        engine::Engine::Get().Tick(kFrame);
        return bench::Allocations() - before;
    }
    template <class F>
    bool FramesUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // From a fresh profile to a level-10 battle with both drones firing.
    bool Start(const std::string& dataDir, bool highContrast) {
        gapshot::Options o;
        o.headless = true;
        o.dataDir = dataDir;
        o.seed = 7;
        if (error = gapshot::SetUpProgram(o); !error.empty()) return false;
        if (error = gapshot::InstallGame(nullptr); !error.empty()) return false;
        if (!FramesUntil(gapshot::bot::AtHome, 30)) return Fail("the game scene did not come up");
        // As the settings panel's switch does it.
        AccessPrefs::Set(AccessPrefs::Option::HighContrast, highContrast);
        HighContrastHud::Refresh();
        auto& data = Script::Data::DataManager::Instance();
        data.User().chapter = 10;
        data.User().pet1NowId = 7;
        data.User().pet2NowId = 12;
        data.updateItemLevel(7, 1);
        data.updateItemLevel(12, 1);
        data.UpdateUserLevelStar(10, 0, 0);
        data.UpdateUser();
        GameAllManager& manager = *GameAllManager::Current();
        manager.SetGameLevel(10);
        manager.uiManager->initUI();
        if (!FramesUntil([&] { return manager.bullet && manager.bullet->GetGameState(); }, 10))
            return Fail("the battle did not start");
        for (const auto& piece : manager.CurrentTower()->towerFloors) {
            piece->healthValue = 1e9f;
            piece->count = piece->countBase = 1000000000;
        }
        manager.towerMaxTime = 1e6f;
        manager.TowerTime(1e6f);
        // Warm up: bullets in flight, drones on their paths, the laser once charged.
        for (int i = 0; i < 600; ++i)
            firstFramesAllocations += Frame();
        if (!manager.bullet->GetGameState()) return Fail("the battle stopped while warming up");
        return true;
    }
    bool Fail(const char* what) {
        error = what;
        return false;
    }
};

void BM_BattleFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "gapshot-bench-battle";
    std::filesystem::remove_all(dir);
    Battle battle;
    if (!battle.Start(dir.string(), state.range(0) != 0)) {
        state.SkipWithError(battle.error.c_str());
        return;
    }
    // The bot looks and acts between frames, outside the measured time and allocations.
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.bot.BeforeFrame(kFrame);
        state.ResumeTiming();
        const long before = bench::Allocations();
        engine::Engine::Get().Tick(kFrame);
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["first_frames_allocs"] = static_cast<double>(battle.firstFramesAllocations);
    state.counters["firing"] = GameAllManager::Current()->bullet->GetGameState() ? 1 : 0;
    engine::ResetAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BattleFrame)
    ->ArgName("highContrast")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
