#pragma once
// The interface's place in the frame: at the start of each frame (input phase) the canvases
// are fitted to the screen (and laid out if that was asked for since the last pass), then the
// queued pointer input is routed; before drawing (render phase) they are fitted and laid out
// once for the frame and the selectables show their state.
namespace engine::ui {

// Installs the interface's engine systems if they are not (every interface type calls it when
// used).
void EnsureSystem();

}  // namespace engine::ui
