/*
 * Holds the seed of the level built last and uses it twice: once to seed the tower's random draws
 * and once, altered, for the battle's own. LevelBuilding has to come before Begin, which reads the
 * seed and the build frame it stored. Losses and the end are then passed on to one listener, whose
 * callbacks may each be empty.
 */
#include "game/battle/BattleRun.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/BlockObject.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/LastSeconds.h"
#include "game/battle/TowerBuilder.h"

namespace BattleRun {
namespace {

// Xored into the level's seed, so 1 becomes 0x9e3779b8: a different sequence that still follows
// from the same seed.
constexpr uint32_t kBattleDraws = 0x9e3779b9u;

struct State {
    std::optional<uint32_t> next;
    uint32_t current = 0;
    int builtFrame = 0;
    int homeFrames = 0;
    Failure last = Failure::TimeOut;
    Listener listener;
};

State& Get() {
    static State state = [] {
        engine::OnReset([] { Get() = State{}; });
        return State{};
    }();
    return state;
}

}  // namespace

void LevelBuilding() {
    State& s = Get();
    // Never 0, so "no level yet" stays distinct.
    s.current = s.next ? *s.next : static_cast<uint32_t>(engine::Random::Range(1, 0x7fffffff));
    // A set seed serves one level; the next draws its own unless SetNextSeed is called again.
    s.next.reset();
    s.builtFrame = engine::Time::frameCount();
    engine::Random::InitState(s.current);
}

void Begin(GameAllManager* battle) {
    State& s = Get();
    s.last = Failure::TimeOut;
    s.homeFrames = engine::Time::frameCount() - s.builtFrame;
    // The battle's own draws, apart from those that built the level.
    engine::Random::InitState(s.current ^ kBattleDraws);
    // Bullets meet what they meet in the fixed steps: their phase must not depend on how many
    // frames the program ran before.
    engine::Engine::Get().RestartFixedSteps();
    if (battle && battle->bullet) battle->bullet->StartOfBattle();
    if (TowerBuilder* tower = battle ? battle->CurrentTower() : nullptr)
        for (BlockObject* ring :
             {tower->outBlock.get(), tower->midBlock.get(), tower->innerBlock.get()})
            if (ring) ring->RestartTurn();
    LastSeconds::Start();
    // Told last, so the listener finds the random source, the cannon and the rings already at
    // their start.
    if (s.listener.started) s.listener.started(s.current);
}

void SetNextSeed(uint32_t seed) { Get().next = seed; }

int FramesSinceBuilt() { return Get().homeFrames; }

uint32_t CurrentSeed() { return Get().current; }

void SetListener(Listener listener) { Get().listener = std::move(listener); }

void Fail(Failure why) {
    State& s = Get();
    // Stored before the call, so a listener that asks LastFailure gets this loss.
    s.last = why;
    if (s.listener.failed) s.listener.failed(why);
}

Failure LastFailure() { return Get().last; }

void Finish(End end, int seconds) {
    if (const auto& ended = Get().listener.ended) ended(end, seconds);
}

}  // namespace BattleRun
