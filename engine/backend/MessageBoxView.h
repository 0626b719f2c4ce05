#pragma once
// Where the parts of the top message box sit on a screen of a given size (pixels, origin
// bottom-left), so drawing and clicking agree.
#include "engine/render/Texture.h"
#include "engine/ui/MessageBox.h"

namespace engine::backend {

struct MessageBoxView {
    Rect panel, title, message, button;
    float titleSize = 0, messageSize = 0, buttonTextSize = 0;

    static MessageBoxView Layout(const MessageBoxInfo& box, int width, int height);
};

}  // namespace engine::backend
