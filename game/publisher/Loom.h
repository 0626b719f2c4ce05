#pragma once
// A main-thread queue of actions: threads of the Java side hand work over with
// ExecuteOnMainThread, and the single Loom instance (on a persistent object named "Loom") runs it
// each frame in arrival order. The queue is the only state shared between threads; each insertion
// and removal is done under its lock, and the actions run outside it.
#include <functional>

#include "engine/core/Component.h"

namespace Halden::Library {

class Loom : public engine::ComponentOf<Loom> {
  public:
    // Creates the persistent object carrying the instance if there is none yet. Main thread.
    static void Init();
    // Any thread. A missing action is ignored; actions wait for an instance to run them.
    static void ExecuteOnMainThread(std::function<void()> action);
    // The single instance, or null.
    static Loom* Instance();
    // Actions waiting to run.
    static size_t pending();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Halden::Library
