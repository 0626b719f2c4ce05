/*
 * Turns a running count of vibration requests into controller rumble. Follow compares the count
 * with the last one seen, so several requests between two calls give one rumble. Open must succeed
 * first; until then Follow uses requests up without playing them.
 */
#include "engine/backend/Rumble.h"

#include "engine/core/Application.h"

namespace engine::backend {
namespace {
constexpr Uint16 kStrength = 0xC000;
constexpr Uint32 kMilliseconds = 300;  // about a phone's short buzz
}  // namespace

Rumble::~Rumble() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Rumble::Open() {
    seen_ = Application::vibrations();
    open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// The first attached controller; looked for again when the one in hand was unplugged.
SDL_GameController* Rumble::Controller() {
    // An unplugged controller's handle stays open until it is closed here.
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    return controller_;
}

bool Rumble::Follow() {
    const int asked = Application::vibrations();
    if (asked == seen_) return false;
    // Noted before the controller is looked for, so a missed request is not played later.
    seen_ = asked;
    if (!open_) return false;
    SDL_GameController* pad = Controller();
    return pad && SDL_GameControllerRumble(pad, kStrength, kStrength, kMilliseconds) == 0;
}

}  // namespace engine::backend
