#pragma once
// The window mode of the gapshot binary: opens the game window before the first scene is built
// (so the scene sees the window's screen size) and runs it afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace engine::backend {
class GameWindow;
}

namespace gapshot {

struct WindowSession {
    std::unique_ptr<engine::backend::GameWindow> window;
    bool remember = false;  // keep its placement in the data folder when it closes
    ~WindowSession();
};

// Null with the reason when no window can be opened.
std::unique_ptr<WindowSession> OpenWindow(const Options& o, std::string* error);
// Why the game could not start, or nothing.
using StartFailureProbe = std::function<std::optional<std::string>()>;

// Runs the game in the window; returns the process exit code. A game that cannot start tells the
// player in a message box and ends, with exit code 1, when the player closes it.
int RunWindow(WindowSession& session, const StartFailureProbe& startFailure, std::string* error);

}  // namespace gapshot
