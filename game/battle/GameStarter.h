#pragma once
// The entry of the whole game, on the start scene's "Canvas". It keeps the screen awake, brings
// up the publisher SDK and, on its first frame, either holds the player at the consent panel
// ("europeAgree") or starts the ad network, the game data and the game scene.
//
// A configuration that cannot be loaded stops start-up where it is: the game scene is not
// loaded and startFailed() carries the message, so the program can end with a failure.
#include <optional>
#include <string>

#include "engine/core/Component.h"

class GameStarter : public engine::ComponentOf<GameStarter> {
  public:
    static constexpr int kGameScene = 1;
    static constexpr const char* kAppKeySetting = "ads.appKey";

    // The live instance; null once it is gone.
    static GameStarter* instance();
    // The message of a start-up that could not open the game data.
    static std::optional<std::string> startFailed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;

    // The consent gate and the rest of start-up; the consent panel calls it again after the
    // player agrees.
    void sdkInit();
    void StartIronSource();
    // False when the game data could not be opened (startFailed() says why).
    bool InitGameData();
    void GotoGameScene();

  private:
    bool NeedsConsent() const;
    void ShowConsentPanel();
};
