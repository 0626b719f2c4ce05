/*
 * Checks that frames in which routines wait and resume make no allocation through operator new, by
 * counting the calls while the harness steps with 201 routines running.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/testing/Harness.h"
#include "tests/engine/routine/AllocationCounter.h"

using namespace engine;

namespace {

class Host : public ComponentOf<Host> {};

Routine Waiter(int kind, bool* flag) {
    for (;;) {
        if (kind == 0) co_await NextFrame{};
        if (kind == 1) co_await WaitForSeconds{0.05f};
        // The 32 frames stepped are far shorter than 100 seconds and the flag is never set, so
        // kinds 2 and 3 are polled without resuming, while kinds 0 and 1 resume again and again.
        if (kind == 2) co_await WaitForSecondsRealtime{100.0f};
        if (kind == 3) co_await WaitUntil{[flag] { return *flag; }};
    }
}

using RoutineAllocationTest = test::EngineTest;

TEST_F(RoutineAllocationTest, WaitingAndResumingRoutinesAllocateNothingPerFrame) {
    bool never = false;
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // Starting one allocates its frame: proof that the counter sees allocations at all.
    EXPECT_GT(alloc_count::During([&] { host->StartCoroutine(Waiter(0, &never)); }), 0);
    for (int i = 0; i < 200; ++i)
        host->StartCoroutine(Waiter(i % 4, &never));
    h.Step(2);  // settle any one-off growth
    EXPECT_EQ(alloc_count::During([&] { h.Step(30); }), 0);
}

}  // namespace
