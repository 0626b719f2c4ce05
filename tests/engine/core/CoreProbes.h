#pragma once
// Components shared by the engine core's tests: a probe that records its entry points, an update
// counter, and a holder of references for copies.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace engine::coretest {

// Every call a Probe records, as "tag.EntryPoint".
inline std::vector<std::string> g_calls;

class Probe : public ComponentOf<Probe> {
  public:
    std::string tag = "p";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

class Counter : public ComponentOf<Counter> {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Linker : public ComponentOf<Linker> {
  public:
    Ref<GameObject> target;
    Ref<Counter> counter;
    std::vector<Ref<Transform>> list;
    int value = 0;
};

class CoreTest : public test::EngineTest {
  protected:
    void SetUp() override { g_calls.clear(); }
};

}  // namespace engine::coretest
