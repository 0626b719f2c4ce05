/*
 * Holds the active colliders and bodies in flat tables, steps them and reports when trigger pairs
 * start or stop touching. Components join and leave through the Add and Remove calls, and each
 * keeps its table index as its world slot, with -1 meaning it is out of the world. A step moves
 * bodies, reads the new poses, searches for pairs and compares them with the last step's sorted
 * contacts. Callbacks come last, when the tables are settled, because they may add, remove or
 * destroy components. Raycast stands apart from the step and reads the poses as they are when it
 * is called.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

const Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// An object whose destruction is under way (itself or a parent marked) takes no part any more.
bool Doomed(const GameObject* go) {
    // A null object starts the loop with a null transform, so it counts as not doomed.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject()->pendingDestroy()) return true;
    return false;
}

bool Live(const Collider* c) { return c && c->worldSlot() >= 0 && !Doomed(c->gameObject()); }

bool BoxesTouch(const Vec3& amin, const Vec3& amax, const Vec3& bmin, const Vec3& bmax) {
    // The comparisons include equality, so boxes that share only a face still go on to the exact
    // test.
    return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y &&
           amin.z <= bmax.z && bmin.z <= amax.z;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components freed during static destruction may still leave it.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

void PhysicsWorld::EnsureHooked() {
    static bool resetRegistered = false;
    // The flag keeps the reset callback from being registered again on each add.
    if (!resetRegistered) {
        resetRegistered = true;
        OnReset([] { PhysicsWorld::Get().Clear(); });
    }
    // Asked on each add to an empty slot rather than once, so the step is installed again if the
    // engine no longer has a physics system.
    if (!Engine::Get().HasSystem(EngineSystem::Physics))
        Engine::Get().SetSystem(EngineSystem::Physics,
                                [this] { Step(TimeState::Get().fixedDeltaTime); });
}

void PhysicsWorld::Clear() {
    // Slots are reset before the tables are emptied. A component that outlives this then returns
    // early from its Remove call instead of indexing an empty table.
    for (Entry& e : entries_)
        e.collider->setWorldSlot(-1);
    for (Rigidbody* b : bodies_)
        b->setWorldSlot(-1);
    entries_.clear();
    bodies_.clear();
    order_.clear();
    contacts_.clear();
    nextContacts_.clear();
    events_.clear();
    // Numbering can restart because no entry or contact holding an old number is left.
    nextSeq_ = 1;
    gravity = kDefaultGravity;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider* c) {
    if (!c || c->worldSlot() >= 0) return;
    EnsureHooked();
    Entry e;
    e.collider = c;
    // The slot can change when another collider leaves, but this number stays, so pair keys and
    // call order are built from it.
    e.seq = nextSeq_++;
    e.kind = c->shapeKind();
    c->setWorldSlot(static_cast<int>(entries_.size()));
    entries_.push_back(e);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c || c->worldSlot() < 0) return;
    const size_t slot = static_cast<size_t>(c->worldSlot());
    const uint64_t seq = entries_[slot].seq;
    // Fills the gap with the last entry. With five entries and slot 1 leaving, the entry at 4
    // moves to 1 and its collider is told its new slot.
    if (slot + 1 != entries_.size()) {
        entries_[slot] = entries_.back();
        entries_[slot].collider->setWorldSlot(static_cast<int>(slot));
    }
    entries_.pop_back();
    c->setWorldSlot(-1);
    // Either half of a key may hold the number. These contacts go without an exit event, and
    // erase_if keeps the rest in key order, which the binary search in ConsiderPair needs.
    std::erase_if(contacts_, [seq](const Contact& k) {
        return (k.key >> 32) == seq || (k.key & 0xffffffffu) == seq;
    });
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (!b || b->worldSlot() >= 0) return;
    EnsureHooked();
    b->setWorldSlot(static_cast<int>(bodies_.size()));
    bodies_.push_back(b);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b || b->worldSlot() < 0) return;
    const size_t slot = static_cast<size_t>(b->worldSlot());
    // The last body moves into the gap as with colliders, so the order of bodies_ can change when
    // one leaves.
    if (slot + 1 != bodies_.size()) {
        bodies_[slot] = bodies_.back();
        bodies_[slot]->setWorldSlot(static_cast<int>(slot));
    }
    bodies_.pop_back();
    b->setWorldSlot(-1);
}

bool PhysicsWorld::Contains(const Collider* c) const { return c && c->worldSlot() >= 0; }
bool PhysicsWorld::Contains(const Rigidbody* b) const { return b && b->worldSlot() >= 0; }

uint64_t PhysicsWorld::PairKey(uint32_t a, uint32_t b) {
    // The smaller number goes in the high half, so a pair has one key whichever way round it is
    // given: (7, 3) and (3, 7) both give 3 << 32 | 7.
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step(float dt) {
    if (delivering_) return;  // a callback cannot run a step inside a step
    // Colliders new to the world start from where they stand before this step's motion, so a
    // body's first step is swept as well.
    for (Entry& e : entries_) {
        if (e.placed) continue;
        e.prev = e.collider->WorldPose();
        e.placed = true;
    }
    Integrate(dt);
    Place();
    Detect();
    // Done before the callbacks, so a collider that a callback moves is swept from this step's end
    // pose in the next step.
    for (Entry& e : entries_)
        e.prev = e.curr;
    Deliver();
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody* b : bodies_)
        if (!b->isKinematic && !Doomed(b->gameObject())) b->Integrate(dt, gravity);
}

void PhysicsWorld::Place() {
    for (Entry& e : entries_) {
        Collider* c = e.collider;
        Rigidbody* body = nullptr;
        bool doomed = false;
        // One walk up the parents finds the nearest body and any pending destruction, and stops
        // early only when both are found.
        for (Transform* t = c->transform(); t; t = t->parent()) {
            GameObject* g = t->gameObject();
            if (g->pendingDestroy()) doomed = true;
            if (!body) body = g->GetComponent<Rigidbody>();
            if (body && doomed) break;
        }
        // If the nearest body is out of the world the collider counts as having none; a body
        // higher up does not take its place.
        e.body = body && body->worldSlot() >= 0 ? body : nullptr;
        e.excluded = doomed;
        e.trigger = c->isTrigger;
        e.curr = c->WorldPose();
        // The world moves dynamic bodies in straight lines; anything else may be carried round.
        e.curr.straight = e.body && !e.body->isKinematic;
        Vec3 pmin, pmax;
        shapes::Aabb(e.kind, e.prev, pmin, pmax);
        shapes::Aabb(e.kind, e.curr, e.min, e.max);
        // Joins the start and end boxes. A box one unit wide that moves from x = 0 to x = 5 spans
        // -0.5 to 5.5.
        e.min = glm::min(e.min, pmin);
        e.max = glm::max(e.max, pmax);
    }
}

void PhysicsWorld::Detect() {
    const size_t n = entries_.size();
    order_.resize(n);
    for (size_t i = 0; i < n; ++i)
        order_[i] = static_cast<uint32_t>(i);
    // Ties fall back to the entry number, so the order does not depend on how removals have
    // shuffled the slots.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const float ax = entries_[a].min.x, bx = entries_[b].min.x;
        return ax != bx ? ax < bx : entries_[a].seq < entries_[b].seq;
    });

    nextContacts_.clear();
    events_.clear();
    for (size_t i = 0; i < n; ++i) {
        const Entry& a = entries_[order_[i]];
        if (a.excluded) continue;
        for (size_t j = i + 1; j < n; ++j) {
            const Entry& b = entries_[order_[j]];
            // Entries are sorted by their low x, so once one starts beyond the end of a, the later
            // ones do too.
            if (b.min.x > a.max.x) break;
            if (b.excluded || !BoxesTouch(a.min, a.max, b.min, b.max)) continue;
            ConsiderPair(a, b);
        }
    }

    auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    // Key order serves the merge below and, after the swap, the binary search of the next step.
    std::sort(nextContacts_.begin(), nextContacts_.end(), byKey);
    // Pairs that touched after the last step and do not now have stopped touching.
    size_t j = 0;
    // Both lists are sorted, so j only moves forward. Old keys 2, 5, 9 against new keys 5, 7 give
    // exits for 2 and 9.
    for (const Contact& old : contacts_) {
        while (j < nextContacts_.size() && nextContacts_[j].key < old.key)
            ++j;
        if (j < nextContacts_.size() && nextContacts_[j].key == old.key) continue;
        events_.push_back({old.key, false, old.a, old.b});
    }
    // Swapping keeps the storage of both lists for later steps.
    contacts_.swap(nextContacts_);
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        return x.key != y.key ? x.key < y.key : x.enter < y.enter;
    });
}

void PhysicsWorld::ConsiderPair(const Entry& a, const Entry& b) {
    if (!a.trigger && !b.trigger) return;
    if (!a.body && !b.body) return;
    // Two null bodies were turned away above, so equality here means one shared body.
    if (a.body == b.body) return;  // parts of one body
    const uint64_t key = PairKey(a.seq, b.seq);
    const Entry& first = a.seq < b.seq ? a : b;
    const Entry& second = a.seq < b.seq ? b : a;
    // contacts_ still holds the last step's pairs here, as Detect swaps the lists only after the
    // pair search.
    const bool wasTouching =
        std::binary_search(contacts_.begin(), contacts_.end(), Contact{key, {}, {}},
                           [](const Contact& x, const Contact& y) { return x.key < y.key; });
    if (wasTouching) {
        // Still touching only if they overlap where they stand now.
        if (shapes::Overlap(a.kind, a.curr, b.kind, b.curr))
            nextContacts_.push_back({key, first.collider, second.collider});
        return;
    }
    if (!shapes::SweptContact(a.kind, a.prev, a.curr, b.kind, b.prev, b.curr)) return;
    // A pair that met during the step counts as touching until a step ends with them apart, so a
    // shape that passed right through gets its exit on the next step.
    nextContacts_.push_back({key, first.collider, second.collider});
    events_.push_back({key, true, first.collider, second.collider});
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::Deliver() {
    delivering_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        // An earlier event's callback may have removed or doomed either collider, which drops the
        // whole event for both sides.
        if (!Live(e.a.get()) || !Live(e.b.get())) continue;
        DeliverSide(e.a, e.b, e.enter);
        DeliverSide(e.b, e.a, e.enter);
    }
    delivering_ = false;
}

void PhysicsWorld::DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    // Each side is told while its own collider is still in the world and the other one exists:
    // an earlier call of this pair may have destroyed or switched off either.
    Collider* s = self.get();
    if (!Live(s) || !other.get()) return;
    const Ref<GameObject> own(s->gameObject());
    Rigidbody* body = s->attachedRigidbody();
    // Left empty when the body sits on the collider's own object, so that its components are not
    // called twice for one event.
    const Ref<GameObject> bodyObject(
        body && body->gameObject() != s->gameObject() ? body->gameObject() : nullptr);
    DeliverToObject(own, other, enter);
    if (bodyObject.id() && Live(self.get())) DeliverToObject(bodyObject, other, enter);
}

void PhysicsWorld::DeliverToObject(const Ref<GameObject>& target, const Ref<Collider>& other,
                                   bool enter) {
    const GameObject* g = target.get();
    if (!g) return;
    // Components added by a call wait for the next event.
    const size_t n = g->components().size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up again on each round, because the previous call may have destroyed either
        // object or shortened the component list.
        g = target.get();
        Collider* o = other.get();
        if (!g || !o || i >= g->components().size()) return;
        Component* c = g->components()[i].get();
        if (c->engineState().destroyed || !c->isActiveAndEnabled()) continue;
        // Enter goes to any active component, while exit reaches only those that also implement
        // TriggerExitReceiver.
        if (enter)
            c->OnTriggerEnter(o);
        else if (auto* r = dynamic_cast<TriggerExitReceiver*>(c))
            r->OnTriggerExit(o);
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) const {
    const float len = glm::length(direction);
    // The negated comparisons also turn away NaN, which a plain "less than" test would let
    // through.
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    const Vec3 dir = direction / len;
    bool found = false;
    float best = maxDistance;
    for (const Entry& e : entries_) {
        Collider* c = e.collider;
        const GameObject* go = c->gameObject();
        if (triggers == QueryTriggerInteraction::Ignore && c->isTrigger) continue;
        // Layer 3 needs the bit with value 8 in the mask, and the & 31 keeps the shift within the
        // width of an int.
        if (layerMask != Physics::kAllLayers && !(layerMask & (1 << (go->layer() & 31)))) continue;
        if (Doomed(go)) continue;
        float d;
        Vec3 normal;
        // Takes the present pose, not the one stored by the last step, and passes the best
        // distance so far as the limit, so farther shapes fail early.
        if (!shapes::Raycast(e.kind, c->WorldPose(), origin, dir, best, d, normal)) continue;
        if (found && d >= best) continue;
        found = true;
        best = d;
        hit.collider = c;
        hit.distance = d;
        hit.normal = normal;
        hit.point = origin + dir * d;
    }
    // The body is looked up once, for the nearest hit; with no hit the caller's struct is left
    // untouched.
    if (found) hit.rigidbody = hit.collider->attachedRigidbody();
    return found;
}

}  // namespace engine
