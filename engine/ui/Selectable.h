#pragma once
// Base of the interactive elements (buttons, toggles, input fields): whether it can be used,
// and how it shows normal, highlighted, pressed, selected and disabled states, by tinting its
// target graphic or by swapping its sprite. A canvas group above that is not interactable
// makes it non-interactable too.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class Image;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// Pictures per state; an unset picture shows the image's own sprite. Assigning a new
// SpriteState (one with only a pressed picture) clears the others.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

class Selectable : public ComponentOf<Selectable>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& o);

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // The graphic the transition acts on; the graphic on the same object when unset.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    Graphic* activeTargetGraphic() const;
    Image* image() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    // Makes it the event system's selected object.
    void Select();
    // Shows the current state on the target graphic now.
    void RefreshState();
    // Every enabled selectable refreshes its state (once a frame, before drawing).
    static void RefreshAll();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnSelect(PointerEventData&) override;
    void OnDeselect(PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show(SelectionState s);
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace engine
