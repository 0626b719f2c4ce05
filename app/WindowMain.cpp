/*
 * Opens the game's window from the options and runs it until it closes. OpenWindow makes the
 * session, which owns the window, and RunWindow then drives that same session and returns the exit
 * code. A screenshot run differs throughout: it is hidden, does not wait for vsync, and neither
 * loads nor saves the window's placement.
 */
#include "app/WindowMain.h"

#include <cstdio>
#include <cstdlib>

#include "app/WindowPlacement.h"
#include "engine/backend/GameWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/MessageBox.h"

namespace gapshot {

// Defined here, where GameWindow.h is included, so the window is destroyed with its full type
// known.
WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> OpenWindow(const Options& o, std::string* error) {
    engine::backend::GameWindowSettings s;
    s.screenshot = o.screenshot;
    s.screenshotAfter = o.after;
    // A screenshot run draws off screen; nothing need flash up.
    s.window.hidden = !o.screenshot.empty();
    s.window.vsync = o.screenshot.empty();
    s.holdWhenInactive = o.screenshot.empty();
    // A recording plays back on its own: the player only watches.
    s.playerInput = o.replay.empty();
    auto session = std::make_unique<WindowSession>();
    // A player's window opens where it was left; a screenshot is always taken at a known size.
    session->remember = o.screenshot.empty();
    // A size given in the options rules out the saved placement as a whole, position and
    // fullscreen included.
    if (session->remember && !o.size)
        if (const auto last = LoadWindowPlacement(engine::Application::persistentDataPath())) {
            s.window.x = last->x;
            s.window.y = last->y;
            s.window.width = last->width;
            s.window.height = last->height;
            s.window.fullscreen = last->fullscreen;
        }
    if (o.size) {
        s.window.width = o.size->first;
        s.window.height = o.size->second;
    }
    session->window = engine::backend::GameWindow::Open(s, error);
    // Open has been handed `error` for the reason; the half-made session is freed on return.
    if (!session->window) return nullptr;
    return session;
}

namespace {

// Needs the window still open, since position and size are read from it; RunWindow calls it after
// the loop, while the session still owns the window.
void Remember(WindowSession& session) {
    if (!session.remember) return;
    const engine::backend::GlWindow& w = session.window->window();
    WindowPlacement p;
    w.Position(&p.x, &p.y);
    w.Size(&p.width, &p.height);
    p.fullscreen = w.fullscreen();
    SaveWindowPlacement(engine::Application::persistentDataPath(), p);
}

}  // namespace

int RunWindow(WindowSession& session, const StartFailureProbe& startFailure, std::string* error) {
    std::optional<std::string> failure;
    auto& engine = engine::Engine::Get();
    // Asks for a start failure in each Interface phase until there is one, then shows it once.
    // From the next call on it waits until no message box is open and quits, so the player can
    // read the reason first.
    const int watch = engine.AddHook(engine::Phase::Interface, [&] {
        if (!failure) {
            failure = startFailure();
            if (failure) engine::MessageBox::Show("Gapshot could not start", *failure);
        } else if (engine::MessageBox::open().empty()) {
            engine::Application::Quit();
        }
    });
    int code = session.window->Run(error);
    // The hook refers to locals of this function while the engine outlives the call, so it must be
    // removed before returning.
    engine.RemoveHook(watch);
    Remember(session);
    // Quitting from the message box ends the loop normally, so a failed start would otherwise
    // return 0. A code other than 0 from the window keeps its own error.
    if (failure && code == 0) {
        *error = *failure;
        code = 1;
    }
    // For measuring: GAPSHOT_WINDOW_STATS=1 reports the frame rate and the start-up time.
    if (const char* stats = std::getenv("GAPSHOT_WINDOW_STATS"); stats && *stats == '1') {
        const auto& st = session.window->stats();
        std::fprintf(stderr,
                     "gapshot: %d frames in %.2f s (%.1f per second), first frame %.3f s after the "
                     "window opened\n",
                     st.frames, st.seconds, st.seconds > 0 ? st.frames / st.seconds : 0.0,
                     st.firstFrameSeconds);
    }
    return code;
}

}  // namespace gapshot
