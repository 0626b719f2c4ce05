/*
 * Connects prefab loading to Resources and installs the scene loader. A failed PrefabLibrary::Load
 * becomes a null pointer here, so its result object goes no further than the lambda.
 */
#include "engine/assets/AssetLoaders.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"

namespace engine {

void InstallAssetLoaders() {
    Resources::RegisterLoader(AssetKind<GameObject>::kName,
                              [](const std::string& path) -> std::shared_ptr<void> {
                                  auto prefab = PrefabLibrary::Load(path);
                                  if (!prefab) return nullptr;
                                  return prefab.value();
                              });
    InstallSceneLoader();
}

}  // namespace engine
