#pragma once
// Gives the button on its object a click sound, played on the interface controller's audio
// source (shared by every button, so a second click restarts the first).
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class UIClickSound : public engine::ComponentOf<UIClickSound> {
  public:
    engine::Ref<engine::AudioSource> soundPlayer;

    void Start() override;

    // Plays the click once, only while the player has sound on.
    void playClickSound();
};
