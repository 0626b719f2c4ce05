#pragma once
// The framework's entry component, on an object of the start scene that survives scene loads.
// On its first frame it puts the framework's per-process pieces on its own object, starts the
// timer service and loads the packaged JSON documents into their holders, so they all serve the
// whole life of the process.
//
// A missing or broken document stops the load at that document: the error names it in the log
// and in loadError(), and loadFailed() tells the program to end with a failure.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/JsonData.h"

namespace Quorl_Framework {

class GameEntry : public engine::ComponentOf<GameEntry> {
  public:
    GameEntry();

    // Resource path -> holder, in load order.
    std::vector<std::pair<std::string, JsonData*>> jsonDataDict;

    void Awake() override;
    void Start() override;

    // Loads every document of jsonDataDict in order; false at the first one that fails.
    bool LoadJson();
    bool loadFailed() const { return !loadError_.empty(); }
    const std::string& loadError() const { return loadError_; }

  private:
    bool Fail(std::string message);
    std::string loadError_;
};

}  // namespace Quorl_Framework
