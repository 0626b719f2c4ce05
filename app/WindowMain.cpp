#include "app/WindowMain.h"

#include "engine/backend/GameWindow.h"

namespace gapshot {

WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> OpenWindow(const Options& o, std::string* error) {
    engine::backend::GameWindowSettings s;
    s.screenshot = o.screenshot;
    s.screenshotAfter = o.after;
    // A screenshot run draws off screen; nothing need flash up.
    s.window.hidden = !o.screenshot.empty();
    s.window.vsync = o.screenshot.empty();
    auto session = std::make_unique<WindowSession>();
    session->window = engine::backend::GameWindow::Open(s, error);
    if (!session->window) return nullptr;
    return session;
}

int RunWindow(WindowSession& session, std::string* error) { return session.window->Run(error); }

}  // namespace gapshot
