#pragma once
// Immediate-mode labels drawn on top of everything during the interface pass (development
// overlays such as the frame-rate counter). Labels are collected per frame; the window draws
// them and the headless engine keeps the last frame's for inspection.
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct GuiLabel {
    Rect rect;  // screen pixels, origin top-left as immediate-mode interfaces use
    std::string text;
};

class GUI {
  public:
    static void Label(const Rect& rect, std::string text);
    // Labels of the last completed interface pass.
    static const std::vector<GuiLabel>& lastFrameLabels();
    // Called by the engine at the start of each interface pass.
    static void BeginFrame();
};

}  // namespace engine
