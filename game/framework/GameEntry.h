#pragma once
// The framework's entry component, on an object of the start scene that survives scene loads.
// On its first frame it puts the framework's per-process pieces on its own object and starts the
// timer service, so they run for the whole life of the process.
#include "engine/core/Component.h"

namespace Quorl_Framework {

class GameEntry : public engine::ComponentOf<GameEntry> {
  public:
    void Awake() override;
    void Start() override;
};

}  // namespace Quorl_Framework
