#include "engine/backend/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/PngFile.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::backend {
namespace {

constexpr float kScreenshotFrame = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (a dragged window) is not a leap in game time

double Seconds(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const GameWindowSettings& settings,
                                             std::string* error) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->settings_ = settings;
    w->window_ = GlWindow::Open(settings.window, error);
    if (!w->window_) return nullptr;
    w->openedAt_ = SDL_GetPerformanceCounter();
    w->window_->DrawableSize(&w->drawableWidth_, &w->drawableHeight_);
    Screen::SetResolution(w->drawableWidth_, w->drawableHeight_, false);
    if (!w->presenter_.Init(error)) return nullptr;
    w->audio_.Open();
    w->rumble_.Open();
    SDL_StartTextInput();
    return w;
}

GameWindow::~GameWindow() {
    audio_.Close();
    if (window_) SDL_StopTextInput();
}

void GameWindow::FollowWindowSize() {
    int dw = 0, dh = 0;
    window_->DrawableSize(&dw, &dh);
    if (dw > 0 && dh > 0 && (dw != drawableWidth_ || dh != drawableHeight_)) {
        drawableWidth_ = dw;
        drawableHeight_ = dh;
        Screen::SetResolution(dw, dh, Screen::fullScreen());
    }
    int ww = 0, wh = 0;
    window_->Size(&ww, &wh);
    input_.SetSizes(ww, wh, Screen::width(), Screen::height());
}

void GameWindow::SetMinimised(bool minimised) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    audio_.SetPaused(minimised);
    Engine::Get().SendApplicationPause(minimised);
}

void GameWindow::OnWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            SetMinimised(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            SetMinimised(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Engine::Get().SendApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Engine::Get().SendApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        default:
            break;
    }
}

void GameWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed_ = true;
        if (e.type == SDL_WINDOWEVENT) OnWindowEvent(e.window.event);
        input_.Handle(e);
    }
}

void GameWindow::Frame(float dt) {
    FollowWindowSize();
    PumpEvents();
    if (closed_) return;
    if (Application::neverSleep())
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    if (minimised_) {
        SDL_Delay(50);
        return;
    }
    Engine::Get().Tick(dt);
    rumble_.Follow();
    FollowWindowSize();
    presenter_.Present(drawableWidth_, drawableHeight_);
    window_->Swap();
    if (stats_.frames++ == 0)
        stats_.firstFrameSeconds = Seconds(openedAt_, SDL_GetPerformanceCounter());
}

std::vector<uint8_t> GameWindow::Capture(int* width, int* height) {
    *width = drawableWidth_;
    *height = drawableHeight_;
    return presenter_.Capture(drawableWidth_, drawableHeight_);
}

int GameWindow::Run(std::string* error) {
    const bool screenshot = !settings_.screenshot.empty();
    // Game time already spent before the window's loop (a scenario's steps) does not count.
    const double shotAt = Time::unscaledTime() + settings_.screenshotAfter;
    const uint64_t start = SDL_GetPerformanceCounter();
    uint64_t last = start;
    int code = 0;
    while (!closed_ && !Application::quitRequested()) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const float dt =
            screenshot ? kScreenshotFrame
                       : std::clamp(static_cast<float>(Seconds(last, now)), 0.0f, kLongestFrame);
        last = now;
        Frame(dt);
        if (screenshot && Time::unscaledTime() >= shotAt - 1e-6) {
            int w = 0, h = 0;
            const std::vector<uint8_t> px = Capture(&w, &h);
            if (!WritePng(settings_.screenshot, w, h, px, error)) code = 1;
            break;
        }
        // Sixty frames a second at most: a display without vertical sync (Xvfb) would
        // otherwise spin the processor.
        if (!screenshot) {
            const double spent = Seconds(now, SDL_GetPerformanceCounter());
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    stats_.seconds = Seconds(start, SDL_GetPerformanceCounter());
    return code;
}

}  // namespace engine::backend
