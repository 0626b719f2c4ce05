/*
 * Measures the frame rate from the bus Update event and lowers the screen resolution when it stays
 * low. DoUpdate gathers frames until showTime has passed, OnSecondMeasured judges that rate, and
 * StepDown picks the new size.
 */
#include "game/framework/DynamicResolution.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/EventMgr.h"

using Quorl_Framework::EventMgr;
using Quorl_Framework::EventType;

void DynamicResolution::Awake() {
    EventMgr::AddListener(EventType::Update, EventMgr::Act(this, &DynamicResolution::DoUpdate));
}

void DynamicResolution::OnDestroy() {
    // Undoes Awake; the bus outlives this component and would otherwise keep calling it.
    EventMgr::RemoveListener(EventType::Update, EventMgr::Act(this, &DynamicResolution::DoUpdate));
}

void DynamicResolution::DoUpdate() {
    ++count;
    // Real frame time: the rate of rendered frames does not change with the game's time scale.
    deltaTime += engine::Time::unscaledDeltaTime();
    if (deltaTime < showTime) return;
    // Divides by the time really gathered, which can exceed showTime: 51 frames in 1.02 s give 50.
    const float fps = static_cast<float>(count) / deltaTime;
    count = 0;
    deltaTime = 0.0f;
    OnSecondMeasured(fps);
}

void DynamicResolution::OnSecondMeasured(float fps) {
    if (fps < static_cast<float>(lowestFps))
        fpsList.push_back(fps);
    else
        fpsList.clear();
    if (fpsList.size() < 5) return;
    // Three slow seconds stay on the list: two more trigger the next step down.
    fpsList.erase(fpsList.begin(), fpsList.begin() + 2);
    StepDown();
}

void DynamicResolution::StepDown() {
    if (resolutionWidthList.empty()) return;
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // Relies on the widths being sorted from large to small: back() is the smallest, and the first
    // width below w is the next step.
    if (w < resolutionWidthList.back()) return;
    for (int width : resolutionWidthList) {
        if (width >= w) continue;
        // Multiplies before dividing to keep the proportion in whole numbers: 1440 x 2560 becomes
        // 1080 x 1920.
        const int height = h * width / w;
        engine::Screen::SetResolution(width, height, true);
        engine::Debug::Log(
            fmt::format("由于帧率太低，强制降低分辨率 目标分辨率为：{} {}  当前分辨率：{} {}",
                        width, height, w, h));
        return;
    }
}
