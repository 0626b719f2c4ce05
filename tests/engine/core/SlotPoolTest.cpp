/*
 * Checks the pool's naming scheme: a slot number together with the generation read after Acquire
 * names one item. Release ends that name, so the slot can be reused while old names find nothing.
 * Retire ends the name as well but keeps the slot occupied until Release.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SlotPool.h"

using engine::SlotPool;

namespace {

// A name kept after its item left never reaches the item that takes the slot next.
TEST(SlotPoolTest, StaleNamesReadEmptyAfterTheirSlotIsReused) {
    SlotPool<std::string> pool;
    const uint32_t a = pool.Acquire();
    pool[a] = "first";
    const uint32_t genA = pool.generation(a);
    // Slot 0 is never handed out, which leaves 0 free to mean "no slot", as a full pool returns.
    EXPECT_NE(a, 0u);
    ASSERT_NE(pool.Find(a, genA), nullptr);
    pool.Release(a);
    EXPECT_EQ(pool.Find(a, genA), nullptr);
    const uint32_t b = pool.Acquire();
    EXPECT_EQ(b, a);  // freed slots are reused before the pool grows
    pool[b] = "second";
    EXPECT_EQ(pool.Find(a, genA), nullptr);
    ASSERT_NE(pool.Find(b, pool.generation(b)), nullptr);
    EXPECT_EQ(*pool.Find(b, pool.generation(b)), "second");
    EXPECT_EQ(pool.Find(0, 0), nullptr);
    EXPECT_EQ(pool.Find(99, 1), nullptr);
    pool.Release(a);
    pool.Release(a);  // twice: the second changes nothing
    EXPECT_EQ(pool.liveCount(), 0u);
    EXPECT_EQ(pool.Acquire(), a);
    // Had the double release queued the slot twice, this would hand out the same slot as the line
    // before.
    EXPECT_NE(pool.Acquire(), a);
}

TEST(SlotPoolTest, RetiredSlotsNameNothingButStayTakenUntilReleased) {
    SlotPool<int> pool;
    const uint32_t a = pool.Acquire();
    const uint32_t gen = pool.generation(a);
    pool.Retire(a);
    EXPECT_EQ(pool.Find(a, gen), nullptr);
    EXPECT_TRUE(pool.live(a));
    // A retired slot must not be reused yet, although its name is already dead.
    EXPECT_NE(pool.Acquire(), a);
    pool.Release(a);
    EXPECT_FALSE(pool.live(a));
    EXPECT_EQ(pool.Acquire(), a);
}

TEST(SlotPoolTest, BoundedPoolRefusesWhenFullAndReleaseAllForgetsEveryName) {
    SlotPool<int> pool(3);
    uint32_t got[3];
    uint32_t gens[3];
    for (int i = 0; i < 3; ++i) {
        got[i] = pool.Acquire();
        gens[i] = pool.generation(got[i]);
        ASSERT_NE(got[i], 0u);
    }
    // With three slots taken, a bound of 3 gives 0 instead of growing.
    EXPECT_EQ(pool.Acquire(), 0u);
    EXPECT_EQ(pool.liveCount(), 3u);
    pool.Release(got[1]);
    EXPECT_EQ(pool.Acquire(), got[1]);
    pool.ReleaseAll();
    EXPECT_EQ(pool.liveCount(), 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pool.Find(got[i], gens[i]), nullptr);
    EXPECT_NE(pool.Acquire(), 0u);
}

}  // namespace
