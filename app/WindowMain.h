#pragma once
// The window mode of the gapshot binary: opens the game window before the first scene is built
// (so the scene sees the window's screen size) and runs it afterwards.
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace engine::backend {
class GameWindow;
}

namespace gapshot {

struct WindowSession {
    std::unique_ptr<engine::backend::GameWindow> window;
    ~WindowSession();
};

// Null with the reason when no window can be opened.
std::unique_ptr<WindowSession> OpenWindow(const Options& o, std::string* error);
// Runs the game in the window; returns the process exit code.
int RunWindow(WindowSession& session, std::string* error);

}  // namespace gapshot
