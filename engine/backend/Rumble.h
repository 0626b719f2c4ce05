#pragma once
// The desktop's stand-in for the phone's vibration: each vibration the game asks for
// (Application::Vibrate) shakes the first game controller that is plugged in, if any. Without
// one nothing happens; the game's own setting is unaffected either way.
#include <SDL.h>

namespace engine::backend {

class Rumble {
  public:
    Rumble() = default;
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;
    ~Rumble();

    // Starts the controller subsystem; the requests made before this are not replayed.
    void Open();
    // Once a frame: plays the vibrations asked for since the last call. True when a controller
    // rumbled.
    bool Follow();

  private:
    SDL_GameController* Controller();

    bool open_ = false;
    int seen_ = 0;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace engine::backend
