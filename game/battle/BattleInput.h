#pragma once
// The battle's input commands, in one place. Every way of playing (the finger on the touch
// screen, the HUD's laser and slow-motion buttons, the panels' buttons, and any other way: tap
// mode, keys, a game controller) sends its commands here, and the battle acts only on what comes
// out of here. So every way of playing is recorded the same way, and a recording plays back
// through the same door.
//
// Adding a way of playing: turn its events into commands and send them, on the main thread:
//   BattleInput::Send(BattleCommand::Press);       // finger down: fire (at home: start the battle)
//   BattleInput::Send(BattleCommand::Release);     // finger up: stop firing
//   BattleInput::Send(BattleCommand::Laser);       // the laser, when it is charged
//   BattleInput::Send(BattleCommand::SlowMotion);  // the slow-motion button
//   BattleInput::Click("Canvas/relivePanel/...");  // a panel's button, by its path
// Never call the cannon, the HUD or a panel's handlers directly: what bypasses this is neither
// recorded nor replayed. A Press while pressed and a Release while released are ignored, so two
// ways of playing at once do not fight. A button that sends a command when clicked is bound
// with BindButton, so its click counts once, as the command.
//
// Timing: a command sent at any moment takes effect in the input phase of the next frame (the
// current one when sent from the input phase itself, after the pointer events), in the order
// sent. That fixed point in the frame is what makes a recorded battle exact on playback.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {
class Button;
}

enum class BattleCommand : uint8_t { Press, Release, Laser, SlowMotion, Click };

// "press", "release", "laser", "slow", "click"; and back (nullopt for an unknown name).
const char* CommandName(BattleCommand command);
std::optional<BattleCommand> CommandNamed(std::string_view name);

struct BattleInputEvent {
    BattleCommand command = BattleCommand::Press;
    std::string path;  // the clicked button's path, for Click
};

class BattleInput {
  public:
    // ---- the ways of playing
    static void Send(BattleCommand command);
    static void Click(std::string_view path);
    // The button's clicks send `command` (and are not counted again as clicks).
    static void BindButton(engine::Button* button, BattleCommand command);
    // Whether the finger (or whatever stands for it) is down, as the battle sees it.
    static bool Pressed();

    // ---- the battle's pieces: `handler` runs for each `command` that takes effect, until
    // `owner` is destroyed. Click needs no handler: it presses the button through the pointer
    // routing (a hidden or covered button is not pressed).
    static void Listen(BattleCommand command, engine::Ref<engine::Object> owner,
                       std::function<void()> handler);

    // ---- recording and playback
    // Sees every command as it takes effect, clicks on panel buttons included (one observer;
    // empty to remove it).
    static void SetObserver(std::function<void(const BattleInputEvent&)> observer);
    // While closed, what the ways of playing send is dropped (a recording is playing); Inject
    // still goes through, in the same place in the frame.
    static void SetClosed(bool closed);
    static void Inject(const BattleInputEvent& event);
};
