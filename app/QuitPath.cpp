#include "app/QuitPath.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gapshot {

void QuitGame() {
    auto& engine = engine::Engine::Get();
    engine.SendApplicationQuit();
    // Roots in scene order, the ones kept across scene loads too. Handles, not pointers: an
    // OnDestroy may destroy another root.
    std::vector<engine::Ref<engine::GameObject>> roots;
    for (engine::GameObject* root : engine.RootObjects())
        roots.emplace_back(root);
    for (auto& root : roots)
        if (engine::GameObject* go = root.get()) engine::DestroyImmediate(go);
    engine::PlayerPrefs::Save();
}

}  // namespace gapshot
