// Per-frame costs: the timer walk over many pending timers, one engine frame over many
// components with an Update, and objects created and destroyed at the scene root.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/framework/EventMgr.h"
#include "game/framework/Timer.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;
using Quorl_Framework::Timer;
using Quorl_Framework::TimerObjs;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Time per item of each iteration (printed in seconds with an SI prefix: "4.5ns").
benchmark::Counter NsPerItem(benchmark::State& state, double items) {
    return benchmark::Counter(items * static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The walk as the relay drives it (bus Update), over timers that are far from due.
void BM_TimerWalkPending(benchmark::State& state) {
    engine::ResetAll();
    Timer::Init();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Timer::Register(std::numeric_limits<float>::max(), [](const TimerObjs&) {});
    engine::Engine::Get().Tick(kFrame);  // sets this frame's delta time
    for (auto _ : state)
        EventMgr::Dispatch(EventType::Update);
    state.counters["ns_per_timer"] = NsPerItem(state, n);
    engine::ResetAll();
}
BENCHMARK(BM_TimerWalkPending)->Arg(1000);

// Every timer fires (and re-arms) on every walk.
void BM_TimerWalkFiring(benchmark::State& state) {
    engine::ResetAll();
    Timer::Init();
    const auto n = static_cast<int>(state.range(0));
    long fires = 0;
    for (int i = 0; i < n; ++i)
        Timer::Register(0.0f, -1,
                        [&fires](const TimerObjs&) { benchmark::DoNotOptimize(++fires); });
    engine::Engine::Get().Tick(kFrame);
    for (auto _ : state)
        EventMgr::Dispatch(EventType::Update);
    state.counters["ns_per_timer"] = NsPerItem(state, n);
    engine::ResetAll();
}
BENCHMARK(BM_TimerWalkFiring)->Arg(1000);

class Spinner : public engine::ComponentOf<Spinner> {
  public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// One whole engine frame; the figure per component is the frame divided by the components.
void BM_EngineFrame(benchmark::State& state) {
    engine::ResetAll();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    auto& e = engine::Engine::Get();
    e.Tick(kFrame);  // first frame: Start calls
    for (auto _ : state)
        e.Tick(kFrame);
    state.counters["ns_per_component"] = NsPerItem(state, n);
    engine::ResetAll();
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Arg(100000);

// `n` objects created at the root, then all destroyed at the end of one frame: the figure per
// object should not grow with `n`.
void BM_RootCreateDestroy(benchmark::State& state) {
    engine::ResetAll();
    const auto n = static_cast<int>(state.range(0));
    auto& e = engine::Engine::Get();
    std::vector<engine::GameObject*> made(static_cast<size_t>(n));
    for (auto _ : state) {
        for (auto& go : made)
            go = engine::GameObject::Create("shot");
        for (auto* go : made)
            engine::Destroy(go);
        e.Tick(kFrame);
    }
    state.counters["ns_per_object"] = NsPerItem(state, n);
    engine::ResetAll();
}
BENCHMARK(BM_RootCreateDestroy)->Arg(100)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
