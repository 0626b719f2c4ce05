#pragma once
// The world behind colliders and rigidbodies. One per process; it is the engine's Physics system
// (fixed step) from first use and is emptied by engine::ResetAll.
//
// One step (after FixedUpdate): move non-kinematic bodies, place every collider from its
// transform, find the pairs that started or stopped touching between the previous placement and
// this one (swept, so fast small shapes cannot pass through thin ones), then deliver the calls,
// ordered by when the colliders entered the world. Colliders of objects that are being destroyed
// take no part. Tables keep their capacity, so a warmed-up step allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class PhysicsWorld {
  public:
    static PhysicsWorld& Get();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    bool Contains(const Collider* c) const;
    bool Contains(const Rigidbody* b) const;

    // One fixed step of `dt` seconds (the engine's Physics system calls it).
    void Step(float dt);

    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 int layerMask, QueryTriggerInteraction triggers) const;

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    size_t colliderCount() const { return entries_.size(); }
    size_t touchingPairs() const { return contacts_.size(); }

    // Forgets every collider, body and contact.
    void Clear();

  private:
    struct Entry {
        Collider* collider = nullptr;
        uint32_t seq = 0;  // order of entering the world; never reused before a reset
        shapes::Kind kind = shapes::Kind::Sphere;
        bool trigger = false;
        bool excluded = false;  // its object is being destroyed
        bool placed = false;    // has a previous placement
        Rigidbody* body = nullptr;
        shapes::Pose prev, curr;
        Vec3 min{0, 0, 0}, max{0, 0, 0};  // swept world box over the step
    };
    struct Contact {
        uint64_t key;
        Ref<Collider> a, b;
    };
    struct Event {
        uint64_t key;
        bool enter;
        Ref<Collider> a, b;
    };

    PhysicsWorld() = default;
    void EnsureHooked();
    void Integrate(float dt);
    void Place();
    void Detect();
    void ConsiderPair(const Entry& a, const Entry& b);
    void Deliver();
    void DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, bool enter);
    static void DeliverToObject(const Ref<GameObject>& target, const Ref<Collider>& other,
                                bool enter);
    static uint64_t PairKey(uint32_t a, uint32_t b);

    std::vector<Entry> entries_;
    std::vector<Rigidbody*> bodies_;
    std::vector<uint32_t> order_;    // entries by the low end of their swept box on x
    std::vector<Contact> contacts_;  // pairs touching after the last step, by key
    std::vector<Contact> nextContacts_;
    std::vector<Event> events_;
    uint32_t nextSeq_ = 1;
    bool delivering_ = false;
};

}  // namespace engine
