#pragma once
// Toggles of which at most one is on (page dots, tabs): switching one on switches the others
// off. Unless allowSwitchOff, one always stays on.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public ComponentOf<ToggleGroup> {
  public:
    ToggleGroup() = default;
    // Members register themselves: a copy starts with none.
    ToggleGroup(const ToggleGroup& o)
        : ComponentOf<ToggleGroup>(o), allowSwitchOff(o.allowSwitchOff) {}

    bool allowSwitchOff = false;

    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With allowSwitchOff off: the first member on when none is, only the first of several on.
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
