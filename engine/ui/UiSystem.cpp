#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

void EnsureSystem() {
    Engine& e = Engine::Get();
    if (!e.HasSystem(EngineSystem::CanvasInput))
        e.SetSystem(EngineSystem::CanvasInput, [] {
            // Laid out here only when something asked for it since the render phase's pass:
            // the pointer then hits what the last frame showed.
            Canvas::UpdateCanvases();
            EventSystem::current().Process();
        });
    if (!e.HasSystem(EngineSystem::CanvasRender))
        e.SetSystem(EngineSystem::CanvasRender, [] {
            Canvas::ForceUpdateCanvases();
            Selectable::RefreshAll();
        });
}

}  // namespace engine::ui
