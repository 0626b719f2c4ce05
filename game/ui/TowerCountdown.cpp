#include "game/ui/TowerCountdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"

int CountdownDigit(float clockSeconds) {
    // Halves go to the even neighbour, as the clock text's whole seconds do.
    return std::clamp(static_cast<int>(std::nearbyint(clockSeconds)), 0, 9);
}

engine::Routine PlayCountdown(engine::Ref<engine::Text> text, std::function<float()> clock) {
    if (engine::Text* t = text.get()) t->gameObject()->SetActive(true);
    int shown = -1;
    for (;;) {
        engine::Text* t = text.get();
        if (!t) co_return;
        const int digit = CountdownDigit(clock());
        if (digit != shown) {
            shown = digit;
            // The last digit's shrink may still be finishing and would overwrite the reset.
            engine::Tweening::Kill(t->transform());
            t->transform()->setLocalScale({1, 1, 1});
            t->text = std::to_string(digit);
            engine::TweenScale(t->transform(), 0.7f, 1);
        }
        co_await engine::NextFrame{};
    }
}
