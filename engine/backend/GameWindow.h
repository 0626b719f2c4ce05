#pragma once
// The desktop game: a window that runs the engine's frames, draws them, plays the sound and
// feeds the input, until the game quits or the window is closed.
//
// The engine's Screen size is the render size. It starts as the window's drawable size and
// follows the window when the player resizes it; when the game sets a lower resolution, the
// picture is drawn at that size and scaled to the window, always as a whole 9:16 play area with
// black bars beside or above it. A minimised window stops the game's time and tells the game it
// is paused; focus changes are passed on. The desktop keys: P holds the game (clock, cannon,
// rings, timers and tweens stand still, nothing is paid or lost) until P again or the notice's
// OK; losing focus or minimising holds it too. F11 or Alt+Enter toggles fullscreen; M mutes.
// Closing the window ends Run;
// the caller then quits the game (the quit notice, the scene's destruction, the preferences).
#include <memory>
#include <string>

#include "engine/backend/AudioOutput.h"
#include "engine/backend/GlWindow.h"
#include "engine/backend/InputRouter.h"
#include "engine/backend/Presenter.h"
#include "engine/backend/Rumble.h"

namespace engine::backend {

struct GameWindowSettings {
    WindowSettings window;
    // When set: run frames of 1/60 s until `screenshotAfter` seconds of game time have passed
    // since Run began, write the picture there as a PNG and stop.
    std::string screenshot;
    double screenshotAfter = 3.0;
    // Losing focus or minimising holds the game until the player resumes it (a player's
    // window; off in tests and screenshots, where nobody is there to resume).
    bool holdWhenInactive = false;
    // Whether the mouse, the keyboard and the controller reach the game (off while a recording
    // plays back: the window only shows it; its own keys, fullscreen, hold and mute, still work).
    bool playerInput = true;
};

struct RunStats {
    int frames = 0;
    double firstFrameSeconds = 0;  // from Open to the first frame shown
    double seconds = 0;            // of the whole loop
};

class GameWindow {
  public:
    // Null with the reason when no window or GL context can be had. Sets the Screen size.
    static std::unique_ptr<GameWindow> Open(const GameWindowSettings& settings, std::string* error);
    ~GameWindow();

    // Runs until the game quits or the window closes (or the screenshot is written). Returns the
    // process exit code: 0, or 1 when the screenshot could not be written (reason in `error`).
    int Run(std::string* error);
    // Handles pending window events and draws one frame of `dt` seconds (tests and tools).
    void Frame(float dt);
    // The picture as last shown, at the window's drawable size: RGBA8 rows from the top.
    std::vector<uint8_t> Capture(int* width, int* height);

    const RunStats& stats() const { return stats_; }
    bool closed() const { return closed_; }
    bool held() const { return held_; }
    void setHoldWhenInactive(bool on) { settings_.holdWhenInactive = on; }
    bool muted() const { return muted_; }
    const PlayArea& playArea() const { return area_; }
    Presenter& presenter() { return presenter_; }
    GlWindow& window() { return *window_; }
    InputRouter& input() { return input_; }

  private:
    GameWindow() = default;
    void PumpEvents();
    void OnWindowEvent(int event);
    void SetMinimised(bool minimised);
    // P, F11, Alt+Enter, M: true when the key was one of them (and is used up).
    bool DesktopKey(int sym, int mod);
    void Hold(bool held);
    bool HoldNoticeOpen() const;
    void FollowWindowSize();
    // Advances the game by the real time `dt` in whole steps of 1/60 s.
    void Advance(float dt);

    GameWindowSettings settings_;
    std::unique_ptr<GlWindow> window_;
    Presenter presenter_;
    AudioOutput audio_;
    Rumble rumble_;
    InputRouter input_;
    RunStats stats_;
    bool closed_ = false;
    bool minimised_ = false;
    bool held_ = false;
    bool muted_ = false;
    float owedTime_ = 0;  // real time not yet turned into game steps
    PlayArea area_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    uint64_t openedAt_ = 0;
};

}  // namespace engine::backend
