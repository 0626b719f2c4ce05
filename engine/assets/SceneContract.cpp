/*
 * Builds a scene file as a throwaway asset tree and reports which of the wanted paths name no
 * object in it. FindMissingPaths reads the scene through ReadSceneDocument, the same code that
 * builds real scenes, so both accept the same files. Each failure is logged and returned as one
 * message.
 */
#include "engine/assets/SceneContract.h"

#include "engine/assets/ObjectPaths.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"

namespace engine {

LoadResult<std::vector<std::string>> FindMissingPaths(const std::string& sceneFile,
                                                      const std::vector<std::string>& paths) {
    using Result = LoadResult<std::vector<std::string>>;
    auto fail = [](const std::string& message) {
        Debug::LogError(message);
        return Result::Failure(message);
    };
    const auto located = LocateJsonAsset(sceneFile);
    if (!located) return fail(DisplayAssetPath(sceneFile) + ": no such scene file");
    auto file = ReadJsonAsset(*located);
    if (!file) return fail(file.error());

    // Never committed: the prefabs this check brings in go again with the tree.
    PrefabLibrary::Transaction prefabs;
    TreeBuilder builder(file.value().display);
    std::vector<std::string> missing;
    try {
        {
            AssetScope scope;
            // No settings are asked for, so the check leaves those of the current scene in place.
            ReadSceneDocument(file.value(), builder, nullptr);
        }
        const auto tops = builder.tops();
        for (const auto& p : paths)
            if (!FindByPath(tops, p)) missing.push_back(p);
    } catch (const std::exception& e) {
        builder.DestroyAll();
        return fail(e.what());
    }
    // The scene tree goes before `prefabs` rolls back on return, so instances are destroyed ahead
    // of the prefabs they were made from.
    builder.DestroyAll();
    return Result::Success(std::move(missing));
}

}  // namespace engine
