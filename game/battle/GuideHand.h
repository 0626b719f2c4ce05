#pragma once
// A guide's hand that points at what the player must press: each frame, after the layout, its
// pivot (the fingertip) is put on the centre of its target, so it points right at any window
// size and follows the target when it moves. The target is an object path from the scene root;
// with `inside` set, it is the shown descendant of that name nearest the screen's middle (the
// card in the middle of a carousel). Without a shown target the hand stays where it was laid out.
// A hand may stand in for another hint (`hides`, an object path from the scene root: the home
// screen's own "tap to start" hand and line), which is hidden while this one shows and comes back
// after.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class RectTransform;
}

class GuideHand : public engine::ComponentOf<GuideHand> {
  public:
    std::string target;
    std::string inside;
    std::string hides;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // The element the hand points at now; null when none shows.
    engine::RectTransform* Target() const;

  private:
    // What this hand hid, to be shown again.
    engine::Ref<engine::GameObject> hidden_;
};
