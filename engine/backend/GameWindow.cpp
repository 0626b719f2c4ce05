/*
 * Runs the game in a desktop window. Run measures real time and passes it to Frame, which follows
 * the window size, handles events, advances the engine in fixed steps, and presents the picture.
 * Two separate states stop game time and sound: minimised, which also skips drawing, and held,
 * which keeps drawing beneath a notice. The notice itself is part of the held state, since its
 * disappearance ends the hold.
 */
#include "engine/backend/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/PngFile.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MessageBox.h"

namespace engine::backend {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kScreenshotFrame = kStep;
constexpr float kLongestFrame = 0.1f;  // a stall (a dragged window) is not a leap in game time
// The title also identifies the notice among the open message boxes, so another box with this
// title would count as the hold notice.
constexpr const char* kHoldTitle = "Paused";
constexpr const char* kHoldMessage = "Press P or OK to play on.";

// Counter values are unsigned: `from` must not be later than `to`, or the difference wraps to a
// huge number.
double Seconds(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const GameWindowSettings& settings,
                                             std::string* error) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->settings_ = settings;
    // The window comes first because the presenter needs its GL context. On either failure,
    // returning null destroys the half-built object, so the destructor must cope with a null
    // window_.
    w->window_ = GlWindow::Open(settings.window, error);
    if (!w->window_) return nullptr;
    w->openedAt_ = SDL_GetPerformanceCounter();
    w->window_->DrawableSize(&w->drawableWidth_, &w->drawableHeight_);
    w->area_ = PlayArea::In(w->drawableWidth_, w->drawableHeight_);
    Screen::SetResolution(w->area_.width, w->area_.height, false);
    if (!w->presenter_.Init(error)) return nullptr;
    // The result is ignored on purpose: a machine without sound still gets its window.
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
    // Only a real change resets the resolution, so a lower one chosen by the game lasts until the
    // next resize. Empty sizes are ignored, keeping the last usable play area.
    if (dw > 0 && dh > 0 && (dw != drawableWidth_ || dh != drawableHeight_)) {
        drawableWidth_ = dw;
        drawableHeight_ = dh;
        area_ = PlayArea::In(dw, dh);
        Screen::SetResolution(area_.width, area_.height, Screen::fullScreen());
    }
    int ww = 0, wh = 0;
    window_->Size(&ww, &wh);
    // Passed on even without a resize, because the game may have changed the Screen size itself.
    // The window size may also differ from the drawable size on high-density displays.
    input_.SetSizes(ww, wh, Screen::width(), Screen::height());
}

void GameWindow::SetMinimised(bool minimised) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    // Either state alone keeps the sound paused, so restoring a held window does not start it.
    audio_.SetPaused(minimised || held_);
    Engine::Get().SendApplicationPause(minimised);
}

void GameWindow::OnWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            SetMinimised(true);
            if (settings_.holdWhenInactive) Hold(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // Ends only the minimised state; a hold begun while minimising stays until the player
            // resumes.
            SetMinimised(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Engine::Get().SendApplicationFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Engine::Get().SendApplicationFocus(false);
            if (settings_.holdWhenInactive) Hold(true);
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
        // Key repeats are excluded here, since keeping P or M down would otherwise toggle its
        // state over and over. A key used up here never reaches the game's input.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            DesktopKey(e.key.keysym.sym, e.key.keysym.mod))
            continue;
        if (settings_.playerInput) input_.Handle(e);
    }
    // The pause notice's OK button (or Enter) resumes as P does.
    if (held_ && !HoldNoticeOpen()) Hold(false);
}

bool GameWindow::DesktopKey(int sym, int mod) {
    if (InputField::focused()) return false;  // typed letters belong to the field
    if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
        // Asks SDL for the present state instead of keeping a flag. The desktop fullscreen mode
        // includes the SDL_WINDOW_FULLSCREEN bit, so this one test covers both modes.
        const bool full = (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_FULLSCREEN) == 0;
        SDL_SetWindowFullscreen(window_->handle(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return true;
    }
    if (sym == SDLK_p) {
        Hold(!held_);
        return true;
    }
    if (sym == SDLK_m) {
        muted_ = !muted_;
        audio_.SetMuted(muted_);
        return true;
    }
    return false;
}

bool GameWindow::HoldNoticeOpen() const {
    const auto& open = MessageBox::open();
    return std::any_of(open.begin(), open.end(),
                       [](const MessageBoxInfo& m) { return m.title == kHoldTitle; });
}

void GameWindow::Hold(bool held) {
    // A screenshot run is not played by anyone: nothing holds it.
    if (held == held_ || (held && !settings_.screenshot.empty())) return;
    held_ = held;
    audio_.SetPaused(held_ || minimised_);
    if (held_) {
        // The notice must be open whenever held_ is set, because PumpEvents takes a missing notice
        // as the wish to resume.
        if (!HoldNoticeOpen()) MessageBox::Show(kHoldTitle, kHoldMessage);
    } else {
        // CloseTop acts on the topmost box, so the title is checked each time to avoid closing
        // some other box lying above the notice.
        while (HoldNoticeOpen() && MessageBox::open().back().title == kHoldTitle)
            MessageBox::CloseTop();
    }
}

// Game time moves in whole steps of 1/60 s, however long a picture took, so that a battle runs
// the same on every machine and its recording plays back exactly. A long stall is not caught up.
void GameWindow::Advance(float dt) {
    constexpr int kMostStepsPerPicture = 4;
    owedTime_ += dt;
    int steps = 0;
    // The small tolerance keeps float rounding from delaying a step that is due. For example,
    // 0.035 s runs two steps and leaves about 0.0017 s for the next picture.
    while (owedTime_ + 1e-4f >= kStep && steps < kMostStepsPerPicture) {
        Engine::Get().Tick(kStep);
        owedTime_ -= kStep;
        ++steps;
    }
    // Drops the rest after four steps: a 0.1 s frame owes six, runs four and forgets two, so slow
    // machines slow the game down instead of piling up work.
    if (steps == kMostStepsPerPicture) owedTime_ = 0;
}

void GameWindow::Frame(float dt) {
    FollowWindowSize();
    PumpEvents();
    // Closing may just have been handled above; no further step or picture follows it.
    if (closed_) return;
    if (Application::neverSleep())
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    if (minimised_) {
        // Nothing is drawn while minimised, so this sleep keeps the loop from spinning as it waits
        // for events.
        SDL_Delay(50);
        return;
    }
    // Held: the picture stays (with the notice) and game time stands still.
    if (!held_) Advance(dt);
    rumble_.Follow();
    // Repeated because the events or the game steps may have changed the window or Screen size
    // since the first call, and the picture must fit the current one.
    FollowWindowSize();
    presenter_.Present(drawableWidth_, drawableHeight_, area_);
    window_->Swap();
    // Minimised passes return earlier and are not counted, so this time is taken at the first
    // picture really shown.
    if (stats_.frames++ == 0)
        stats_.firstFrameSeconds = Seconds(openedAt_, SDL_GetPerformanceCounter());
}

std::vector<uint8_t> GameWindow::Capture(int* width, int* height) {
    *width = drawableWidth_;
    *height = drawableHeight_;
    return presenter_.Capture(drawableWidth_, drawableHeight_, area_);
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
        // A screenshot run ignores the clock, giving one step per picture on any machine: 3 s of
        // game time takes about 180 frames.
        const float dt =
            screenshot ? kScreenshotFrame
                       : std::clamp(static_cast<float>(Seconds(last, now)), 0.0f, kLongestFrame);
        // Taken before Frame, so drawing time and the delay below both count towards the next dt.
        last = now;
        Frame(dt);
        // The margin absorbs rounding in the summed steps, which could otherwise cost one extra
        // frame.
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
            // The cast rounds down to whole milliseconds: after 6 ms of work, 10.67 ms remain and
            // the delay is 10.
            if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        }
    }
    stats_.seconds = Seconds(start, SDL_GetPerformanceCounter());
    return code;
}

}  // namespace engine::backend
