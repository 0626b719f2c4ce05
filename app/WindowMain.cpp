#include "app/WindowMain.h"

#include <cstdio>
#include <cstdlib>

#include "engine/backend/GameWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/ui/MessageBox.h"

namespace gapshot {

namespace {
constexpr int kMinWindowSide = 240;
constexpr int kMaxWindowSide = 8192;
}  // namespace

WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> OpenWindow(const Options& o, std::string* error) {
    engine::backend::GameWindowSettings s;
    s.screenshot = o.screenshot;
    s.screenshotAfter = o.after;
    // A screenshot run draws off screen; nothing need flash up.
    s.window.hidden = !o.screenshot.empty();
    s.window.vsync = o.screenshot.empty();
    // The window's size is a setting (--set window.width=900 looks at a wider screen); a size
    // out of reason keeps the portrait default.
    const int width = engine::Settings::GetInt("window.width", s.window.width);
    const int height = engine::Settings::GetInt("window.height", s.window.height);
    if (width >= kMinWindowSide && width <= kMaxWindowSide) s.window.width = width;
    if (height >= kMinWindowSide && height <= kMaxWindowSide) s.window.height = height;
    auto session = std::make_unique<WindowSession>();
    session->window = engine::backend::GameWindow::Open(s, error);
    if (!session->window) return nullptr;
    return session;
}

int RunWindow(WindowSession& session, const StartFailureProbe& startFailure, std::string* error) {
    std::optional<std::string> failure;
    auto& engine = engine::Engine::Get();
    const int watch = engine.AddHook(engine::Phase::Interface, [&] {
        if (!failure) {
            failure = startFailure();
            if (failure) engine::MessageBox::Show("Gapshot could not start", *failure);
        } else if (engine::MessageBox::open().empty()) {
            engine::Application::Quit();
        }
    });
    int code = session.window->Run(error);
    engine.RemoveHook(watch);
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
