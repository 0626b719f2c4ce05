#pragma once
// The rating panel's pictures, loaded from "Texture/" when the panel is created: each one that
// exists replaces what the template shows (a button's pressed picture replaces its other state
// pictures); a missing one leaves the template as it is.
class RatePanelController;

namespace a {

class ImageLoad {
  public:
    static void Apply(RatePanelController& panel);
};

}  // namespace a
