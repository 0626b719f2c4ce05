/*
 * Gives an interface element its look from what the pointer, the selection and its interactability
 * say at the moment. Event handlers set or clear a flag and call RefreshState, which derives one
 * state from the flags and lets Show apply it as a tint or a sprite. No state is stored, so it is
 * worked out again at each refresh. Enabled elements are listed in Live so that RefreshAll can
 * reach them; OnEnable and OnDisable keep that list.
 */
#include "engine/ui/Selectable.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {
// The list of enabled selectables. The static flag registers the clearing callback once, on first
// use, so a reset does not leave entries from before it.
std::vector<Ref<Selectable>>& Live() {
    static std::vector<Ref<Selectable>> list;
    static bool once = [] {
        OnReset([] { Live().clear(); });
        return true;
    }();
    (void)once;
    return list;
}
}  // namespace

// Pointer and selection flags are not taken from the source, so a copy of a pressed button does
// not inherit the press.
Selectable::Selectable(const Selectable& o)
    : ComponentOf<Selectable>(o),
      IPointerDownHandler(o),
      IPointerUpHandler(o),
      IPointerEnterHandler(o),
      IPointerExitHandler(o),
      ISelectHandler(o),
      IDeselectHandler(o),
      transition(o.transition),
      colors(o.colors),
      spriteState(o.spriteState),
      targetGraphic(o.targetGraphic),
      interactable_(o.interactable_) {}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    // Set before the selection is dropped, so a refresh triggered by the deselection already sees
    // the element as disabled.
    interactable_ = on;
    if (!on && hasSelection_ && EventSystem::current().currentSelectedGameObject() == gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    RefreshState();
}

bool Selectable::IsInteractable() const {
    // Both the element's own switch and the canvas groups' combined effect must allow interaction;
    // without a game object the switch alone decides.
    return interactable_ && (!gameObject() || CanvasGroup::EffectAt(gameObject()).interactable);
}

Graphic* Selectable::activeTargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Image* Selectable::image() const { return dynamic_cast<Image*>(activeTargetGraphic()); }

// The order of the tests is the priority. A selected element under the pointer shows Selected, not
// Highlighted, and a disabled one shows Disabled even while pressed.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Show(SelectionState s) {
    Graphic* g = activeTargetGraphic();
    if (!g) return;
    switch (transition) {
        case Transition::ColorTint: {
            Color c = colors.normalColor;
            switch (s) {
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    c = colors.highlightedColor;
                    break;
                case SelectionState::Pressed:
                    c = colors.pressedColor;
                    break;
                case SelectionState::Selected:
                    c = colors.selectedColor;
                    break;
                case SelectionState::Disabled:
                    c = colors.disabledColor;
                    break;
            }
            // The multiplier scales alpha too: 2 turns a component of 0.5 into 1.0.
            const float m = colors.colorMultiplier;
            g->CrossFadeColor(Color(c.r * m, c.g * m, c.b * m, c.a * m), colors.fadeDuration, true,
                              true);
            break;
        }
        case Transition::SpriteSwap: {
            auto* img = dynamic_cast<Image*>(g);
            if (!img) break;
            // Stays null for Normal, so the assignment below removes the override left by an
            // earlier state. A state with no sprite assigned does the same.
            std::shared_ptr<Sprite> sp;
            switch (s) {
                case SelectionState::Normal:
                    break;
                case SelectionState::Highlighted:
                    sp = spriteState.highlightedSprite;
                    break;
                case SelectionState::Pressed:
                    sp = spriteState.pressedSprite;
                    break;
                case SelectionState::Selected:
                    sp = spriteState.selectedSprite;
                    break;
                case SelectionState::Disabled:
                    sp = spriteState.disabledSprite;
                    break;
            }
            img->overrideSprite = sp;
            break;
        }
        case Transition::None:
        case Transition::Animation:  // no animator drives interface states
            break;
    }
}

// Does nothing while inactive, so late events cannot repaint an element that OnDisable has put
// back to normal.
void Selectable::RefreshState() {
    if (isActiveAndEnabled()) Show(currentSelectionState());
}

// By index with a fresh look each time: a refresh may add or remove selectables, and a copy of
// the list would cost an allocation every frame.
void Selectable::RefreshAll() {
    // This catches changes that none of the handlers here announce, such as a canvas group turning
    // uninteractable. References whose target is gone are skipped.
    for (size_t i = 0; i < Live().size(); ++i)
        if (Selectable* s = Live()[i].get()) s->RefreshState();
}

// Just asks the event system; hasSelection_ changes when OnSelect arrives.
void Selectable::Select() {
    if (isActiveAndEnabled() && IsInteractable())
        EventSystem::current().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    RefreshState();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshState();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}
void Selectable::OnSelect(PointerEventData&) {
    hasSelection_ = true;
    RefreshState();
}
void Selectable::OnDeselect(PointerEventData&) {
    hasSelection_ = false;
    RefreshState();
}

void Selectable::OnEnable() {
    Live().emplace_back(this);
    RefreshState();
}

void Selectable::OnDisable() {
    // Also sweeps out references whose object no longer exists.
    std::erase_if(Live(), [this](const Ref<Selectable>& r) { return !r || r.get() == this; });
    // Cleared because an up, exit or deselect event may not arrive while disabled, and a stale
    // flag would show again on enabling.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // Calls Show directly, since RefreshState would skip an inactive element and leave its last
    // look in place.
    Show(SelectionState::Normal);
}

}  // namespace engine
