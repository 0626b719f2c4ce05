#pragma once
// A group setting over an interface subtree: its alpha multiplies every graphic below, and it
// can make the subtree non-interactable or transparent to the pointer. Groups combine down the
// hierarchy unless one ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups at and above an object.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const GameObject* go);
    // One more group (or none) below a combined effect.
    static Effect Combine(const Effect& above, const GameObject* go);
};

}  // namespace engine
