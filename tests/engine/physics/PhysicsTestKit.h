#pragma once
// Small helpers shared by the physics tests: objects with shapes, and a component that records
// the trigger calls it receives.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

namespace physics_test {

using namespace engine;

constexpr float kStep = 0.02f;

// Records the names of the objects whose colliders it was told about.
class Recorder : public ComponentOf<Recorder>, public TriggerExitReceiver {
  public:
    std::vector<std::string> enters, exits;
    std::function<void(Recorder&, Collider*)> onEnter;

    void OnTriggerEnter(Collider* other) override {
        enters.push_back(other->gameObject()->name());
        if (onEnter) {
            auto f = onEnter;  // the call may destroy this component
            f(*this, other);
        }
    }
    void OnTriggerExit(Collider* other) override { exits.push_back(other->gameObject()->name()); }
};

enum class Body { None, Dynamic, Kinematic };

inline Rigidbody* AddBody(GameObject* go, Body body) {
    if (body == Body::None) return nullptr;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = body == Body::Kinematic;
    return rb;
}

inline GameObject* MakeSphere(const std::string& name, const Vec3& pos, float radius, bool trigger,
                              Body body, Transform* parent = nullptr, bool record = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    AddBody(go, body);
    if (record) go->AddComponent<Recorder>();
    return go;
}

inline GameObject* MakeBox(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger,
                           Body body, Transform* parent = nullptr, bool record = true) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    AddBody(go, body);
    if (record) go->AddComponent<Recorder>();
    return go;
}

inline Recorder* Rec(GameObject* go) { return go->GetComponent<Recorder>(); }

class PhysicsTest : public test::EngineTest {
  protected:
    // Frames of one fixed step each.
    void Steps(int n) { h.Step(n, kStep); }
};

}  // namespace physics_test
