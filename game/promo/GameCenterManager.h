#pragma once
// Owner of the game list's overlay canvas (its first child). The first manager becomes Instance
// and survives scene changes; later ones stay unregistered.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameCenter {

class GameCenterManager : public engine::ComponentOf<GameCenterManager> {
  public:
    static constexpr const char* NativeGameCenterName =
        "org.tarnworks.recommend.GameCenterActivity";

    static GameCenterManager* Instance();

    // Shows the list; false when there is no canvas to show.
    bool ShowGameCenter();
    void HindGameCenter();
    // The publisher's own list screen.
    static void ShowNativeGameCenter();

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::GameObject> _gameCenterCanvas;
};

}  // namespace GameCenter
