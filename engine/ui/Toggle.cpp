/*
 * Keeps a toggle's state, its mark and its group in step. State changes go through Set, which asks
 * the group whether switching off is allowed and has it switch the other members off. A toggle is
 * registered only while active and enabled, but remembers its group when disabled, so enabling it
 * registers it again.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::setGroup(ToggleGroup* g) { SwitchGroup(g, true); }

// Leaves the old group before joining the new one. OnEnable passes setMember as false to register
// again with the group it already has.
void Toggle::SwitchGroup(ToggleGroup* g, bool setMember) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    if (setMember) group_ = Ref<ToggleGroup>(g);
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool sendCallback) {
    if (isOn_ == on) return;
    // Must be set before the group is told: the others can switch off only because AnyTogglesOn
    // already finds this one on.
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last member of a group that may not switch off stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    ShowMark();
    // When the group refuses the switch-off, listeners are still called, with true.
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SwitchGroup(group_.get(), false);
    ShowMark();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

// ---------------------------------------------------------------- group

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // References that no longer point to a toggle are cleared out along the way.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // toggles() returns a copy, so a listener that makes a toggle join or leave does not disturb
    // the loop.
    for (Toggle* t : toggles()) {
        if (t == on) continue;
        if (sendCallback)
            t->setIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool was = allowSwitchOff;
    // Without this, Set would keep the last toggle on. The group's own setting is put back
    // afterwards.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (sendCallback)
            t->setIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = was;
}

void ToggleGroup::EnsureValidState() {
    const auto all = toggles();
    // The toggle that registered first is the one switched on.
    if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) all.front()->setIsOn(true);
    const auto on = ActiveToggles();
    // If several are on, the first registered stays on and the rest go off.
    for (size_t i = 1; i < on.size(); ++i)
        on[i]->setIsOn(false);
}

}  // namespace engine
