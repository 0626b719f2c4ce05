/*
 * Fills the engine with looping tweens of several kinds plus a sequence, lets them start, and then
 * requires that a second of further updates makes no heap allocation.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/tween/Tween.h"
#include "tests/engine/routine/AllocationCounter.h"

using namespace engine;

namespace {

using TweenAllocationTest = test::EngineTest;

TEST_F(TweenAllocationTest, UpdatingAThousandTweensAllocatesNothingPerFrame) {
    // Sized once and never grown, because the setters below keep pointers to its elements.
    std::vector<float> values(250, 0.0f);
    Transform* t = GameObject::Create("mover")->transform();
    // Making one allocates: proof that the counter sees allocations at all.
    EXPECT_GT(alloc_count::During([&] { TweenMove(t, Vec3(1), 1.0f).SetLoops(-1); }), 0);
    for (int i = 0; i < 250; ++i) {
        Transform* own = GameObject::Create("item")->transform();
        float* v = &values[static_cast<size_t>(i)];
        Tweening::To(
            nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 5.0f, 0.7f)
            .SetLoops(-1, LoopType::Yoyo);
        TweenLocalMove(own, Vec3(1, 2, 3), 0.5f).SetLoops(-1, LoopType::Incremental);
        TweenLocalRotate(own, Vec3(0, 0, 720), 0.9f, RotateMode::FastBeyond360).SetLoops(-1);
        TweenShakePosition(GameObject::Create("cam")->transform(), 0.4f, 0.3f).SetLoops(-1);
    }
    Sequence s = Tweening::NewSequence();
    s.Append(TweenScale(t, 2.0f, 0.3f)).AppendCallback([] {}).SetLoops(-1);
    // The first move, 250 times four tweens and the sequence make 1002. The scale tween inside the
    // sequence is not counted separately.
    ASSERT_EQ(Tweening::ActiveCount(), 1002);
    h.Step(2);  // start-up reads start values and builds shake paths once
    // Sixty frames are one second, and no loop is longer than that, so every tween also wraps
    // round at least once while allocations are counted.
    EXPECT_EQ(alloc_count::During([&] { h.Step(60); }), 0);
    EXPECT_EQ(Tweening::ActiveCount(), 1002);
}

}  // namespace
