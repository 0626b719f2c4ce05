#pragma once
// The asset module's part of start-up.

namespace engine {

// Registers the "prefab" loader with Resources (Resources::Load<GameObject>) and makes the
// engine build scenes from assets/scenes/.
void InstallAssetLoaders();

}  // namespace engine
