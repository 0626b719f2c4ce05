/*
 * Counts frames over windows of at least updateTime unscaled seconds; the text is rebuilt once per
 * window, and OnGUI draws the stored result.
 */
#include "game/framework/FPSCounter.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/GUI.h"

void FPSCounter::Update() {
    time += engine::Time::unscaledDeltaTime();
    if (time >= updateTime) {
        // 60 counted frames over 1.2 seconds give "FPS: 50.00". The divisor is at least updateTime
        // here, so it cannot be zero.
        fps = fmt::format("FPS: {:.2f}", frames / time);
        time = 0.0f;
        frames = 1.0f;  // this frame opens the next window
    } else {
        frames += 1.0f;
    }
}

void FPSCounter::OnGUI() {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    engine::GUI::Label(engine::Rect{w - 100.0f, h - 45.0f, 100.0f, 20.0f}, fps);
}
