#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

void EnsureSystem() {
    static bool once = [] {
        Engine::Get().AddHook(Phase::Input, [] {
            Canvas::ForceUpdateCanvases();
            EventSystem::current().Process();
        });
        Engine::Get().AddHook(Phase::Render, [] {
            Canvas::ForceUpdateCanvases();
            Selectable::RefreshAll();
        });
        return true;
    }();
    (void)once;
}

}  // namespace engine::ui
