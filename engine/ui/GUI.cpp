#include "engine/ui/GUI.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct GuiState {
    std::vector<GuiLabel> current, last;
};
GuiState& S() {
    static GuiState s;
    static bool once = [] {
        OnReset([] { S().current.clear(), S().last.clear(); });
        return true;
    }();
    (void)once;
    // Labels are drawn in OnGUI, which runs before the interface phase: the system closes the
    // frame's list.
    if (!Engine::Get().HasSystem(EngineSystem::ImmediateGui))
        Engine::Get().SetSystem(EngineSystem::ImmediateGui, [] { GUI::BeginFrame(); });
    return s;
}
}  // namespace

void GUI::Label(const Rect& rect, std::string text) {
    S().current.push_back({rect, std::move(text)});
}
const std::vector<GuiLabel>& GUI::lastFrameLabels() { return S().last; }
void GUI::BeginFrame() {
    auto& s = S();
    std::swap(s.last, s.current);  // keeps both buffers: no allocation per frame
    s.current.clear();
}

}  // namespace engine
