#pragma once
// An on/off switch: a click flips it (a member of a group that may not switch off stays on);
// its graphic (the check mark) shows while it is on. onValueChanged gets the new state.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
  public:
    enum class ToggleTransition { None = 0, Fade = 1 };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend void RegisterUiTypes();
    void Set(bool on, bool sendCallback);
    void SwitchGroup(ToggleGroup* group, bool setMember);
    void ShowMark();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
