// Event bus dispatch cost, and proof that dispatching allocates nothing: a counting global
// operator new reports allocations per iteration (must read 0).
#include <benchmark/benchmark.h>

#include "bench/CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/framework/EventMgr.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

namespace {

struct Sink {
    long hits = 0;
    void Hit() { benchmark::DoNotOptimize(++hits); }
    void HitBool(bool b) { benchmark::DoNotOptimize(hits += b); }
};

class SinkComponent : public engine::ComponentOf<SinkComponent> {
  public:
    long hits = 0;
    void Hit() { benchmark::DoNotOptimize(++hits); }
};

// Runs `dispatch` in the timed loop and reports the allocations it made per iteration.
template <class F>
void Measure(benchmark::State& state, F dispatch) {
    const long before = bench::Allocations();
    for (auto _ : state)
        dispatch();
    const long made = bench::Allocations() - before;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void BM_DispatchNoListeners(benchmark::State& state) {
    engine::ResetAll();
    Measure(state, [] { EventMgr::Dispatch(EventType::Update); });
}
BENCHMARK(BM_DispatchNoListeners);

void BM_DispatchListeners(benchmark::State& state) {
    engine::ResetAll();
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks)
        EventMgr::AddListener(EventType::Update, EventMgr::Act(&s, &Sink::Hit));
    Measure(state, [] { EventMgr::Dispatch(EventType::Update); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::ResetAll();
}
BENCHMARK(BM_DispatchListeners)->Arg(1)->Arg(4)->Arg(16);

void BM_DispatchBoolListeners(benchmark::State& state) {
    engine::ResetAll();
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks)
        EventMgr::AddListener(EventType::RewardVideoState, EventMgr::Act(&s, &Sink::HitBool));
    bool ready = false;
    Measure(state, [&] { EventMgr::Dispatch(EventType::RewardVideoState, ready = !ready); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::ResetAll();
}
BENCHMARK(BM_DispatchBoolListeners)->Arg(4);

// Listeners on components: each call also checks that its object is still alive.
void BM_DispatchComponentListeners(benchmark::State& state) {
    engine::ResetAll();
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = engine::GameObject::Create("sink")->AddComponent<SinkComponent>();
        EventMgr::AddListener(EventType::Update, EventMgr::Act(c, &SinkComponent::Hit));
    }
    Measure(state, [] { EventMgr::Dispatch(EventType::Update); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::ResetAll();
}
BENCHMARK(BM_DispatchComponentListeners)->Arg(16);

// Subscribing builds a new list: this one allocates, which also shows the counter counts.
void BM_AddRemoveListener(benchmark::State& state) {
    engine::ResetAll();
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)) + 1);
    for (size_t i = 1; i < sinks.size(); ++i)
        EventMgr::AddListener(EventType::Update, EventMgr::Act(&sinks[i], &Sink::Hit));
    Measure(state, [&] {
        EventMgr::AddListener(EventType::Update, EventMgr::Act(&sinks[0], &Sink::Hit));
        EventMgr::RemoveListener(EventType::Update, EventMgr::Act(&sinks[0], &Sink::Hit));
    });
    engine::ResetAll();
}
BENCHMARK(BM_AddRemoveListener)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
