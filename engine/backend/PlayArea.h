#pragma once
// The game is portrait, 9:16: in a window of any other shape it keeps that shape, as large as
// fits and centred, and the rest of the window is black.
#include <algorithm>

namespace engine::backend {

struct PlayArea {
    int x = 0, y = 0;  // offset from the window's corner (either corner: the bars are even)
    int width = 1, height = 1;

    static PlayArea In(int windowWidth, int windowHeight) {
        PlayArea a;
        const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
        if (static_cast<long long>(w) * 16 > static_cast<long long>(h) * 9) {
            a.height = h;
            a.width = std::max(1, (h * 9 + 8) / 16);
        } else {
            a.width = w;
            a.height = std::max(1, (w * 16 + 4) / 9);
            a.height = std::min(a.height, h);
        }
        a.x = (w - a.width) / 2;
        a.y = (h - a.height) / 2;
        return a;
    }
    bool operator==(const PlayArea&) const = default;
};

}  // namespace engine::backend
