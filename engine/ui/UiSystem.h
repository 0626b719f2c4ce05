#pragma once
// The interface's place in the frame: at the start of each frame (input phase) the canvases
// are fitted to the screen and laid out, then the queued pointer input is routed; before
// drawing (render phase) they are laid out again and the selectables show their state.
namespace engine::ui {

// Installs the frame hooks once per process (every interface type calls it when used).
void EnsureSystem();

}  // namespace engine::ui
