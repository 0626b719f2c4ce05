// A warmed-up physics step allocates nothing. Counts every plain allocation of this program while
// a step runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// These have constant initial values, so they are ready even for allocations made while other
// globals are still being constructed.
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};

// Takes memory from malloc because using new here would call itself. A request for 0 bytes asks
// for 1, since malloc(0) may return null and that would be mistaken for running out of memory.
void* Allocate(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// Counts for itself instead of calling Allocate, because this form must report failure by
// returning null and not by throwing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Memory from the operators above comes from malloc, so each matching delete has to hand it back
// with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace physics_test;

namespace {

// Counts trigger calls without allocating.
class Counter : public ComponentOf<Counter> {
  public:
    int hits = 0;
    void OnTriggerEnter(Collider*) override { ++hits; }
};

// Flies the bullets through the scene once uncounted so that storage can grow to its working size,
// then repeats the flight with counting on. The recorders of the kit are left out, since storing
// names in vectors would itself allocate.
TEST_F(PhysicsTest, WarmedUpStepWithRingsAndBulletsAllocatesNothing) {
    // Three rings of 20 blocks, 60 floor pieces, 40 static props and 40 bullets: 200 colliders.
    std::vector<GameObject*> rings;
    for (int r = 0; r < 3; ++r) {
        GameObject* ring = GameObject::Create("ring");
        rings.push_back(ring);
        const float radius = 2.0f + static_cast<float>(r);
        for (int i = 0; i < 20; ++i) {
            const float a = static_cast<float>(i) * 18.0f * mathf::kDeg2Rad;
            MakeBox("block", {radius * std::cos(a), 0.25f, radius * std::sin(a)},
                    {0.4f, 0.4f, 0.3f}, false, Body::None, ring->transform(), false);
        }
    }
    for (int i = 0; i < 60; ++i)
        MakeBox("floor", {0, 0.5f * static_cast<float>(i), 0}, {1.5f, 0.5f, 1.5f}, false,
                Body::None, nullptr, false);
    for (int i = 0; i < 40; ++i)
        MakeSphere("prop", {20.0f + static_cast<float>(i), 0, 0}, 0.5f, false, Body::None, nullptr,
                   false);
    std::vector<GameObject*> bullets;
    std::vector<Vec3> starts;
    for (int i = 0; i < 40; ++i) {
        // Eight columns 0.1 apart in x and five rows from z -8 back to -12, all in front of the
        // rings.
        const Vec3 at(0.1f * static_cast<float>(i % 8), 0.25f, -8.0f - static_cast<float>(i / 8));
        GameObject* b = MakeSphere("bullet", at, 0.15f, true, Body::Dynamic, nullptr, false);
        b->GetComponent<Rigidbody>()->velocity = {0, 0, 60};
        b->AddComponent<Counter>();
        bullets.push_back(b);
        starts.push_back(at);
    }
    auto& world = PhysicsWorld::Get();
    ASSERT_EQ(world.colliderCount(), 200u);
    auto turnRings = [&] {
        for (GameObject* ring : rings)
            ring->transform()->Rotate({0, 3, 0});
    };
    // Counting is on only around world.Step, so turning the rings and the loop itself stay outside
    // the measurement. With count false the result is 0.
    auto fly = [&](int steps, bool count) {
        long allocations = 0;
        for (int i = 0; i < steps; ++i) {
            turnRings();
            gAllocations = 0;
            gCounting = count;
            world.Step(kStep);
            gCounting = false;
            allocations += gAllocations.load();
        }
        return allocations;
    };
    // Warm up: one pass of the bullets through everything, then back to the start.
    fly(20, false);
    // Twenty steps of 60 * 0.02 = 1.2 units carried each bullet 24 units. The first step after
    // this long jump back may report hits along the way, so hits are cleared after it. The second
    // return is only 1.2 units long and stays clear of the rings, which leaves the counters at
    // zero for the measured flight.
    for (size_t i = 0; i < bullets.size(); ++i)
        bullets[i]->transform()->setPosition(starts[i]);
    fly(1, false);
    for (GameObject* b : bullets)
        b->GetComponent<Counter>()->hits = 0;
    for (size_t i = 0; i < bullets.size(); ++i)
        bullets[i]->transform()->setPosition(starts[i]);
    fly(1, false);

    EXPECT_EQ(fly(20, true), 0);
    int hits = 0;
    for (GameObject* b : bullets)
        hits += b->GetComponent<Counter>()->hits;
    // Without this check the test could pass with bullets that touch nothing. More than 40 hits
    // means over one per bullet on average.
    EXPECT_GT(hits, 40);  // the counted pass really met blocks and floors
}

}  // namespace
