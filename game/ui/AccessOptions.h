#pragma once
// The settings panel's accessibility rows ("prefabs/ui/AccessOptions"): hold-free firing, calm
// effects and high-contrast HUD texts. Each row's "switch" button flips its stored choice; the
// switch reads the language's ON or OFF and takes the face of its child "onimg" or "offimg".
#include "engine/core/GameObject.h"
#include "game/framework/AccessPrefs.h"

class AccessOptions : public engine::ComponentOf<AccessOptions> {
  public:
    void Start() override;
    // The choices may have changed while the panel was closed (cleared preferences).
    void OnEnable() override;

    void Toggle(AccessPrefs::Option option);

    // The row object of an option under the component's object.
    static const char* RowName(AccessPrefs::Option option);

  private:
    void Draw();
};
