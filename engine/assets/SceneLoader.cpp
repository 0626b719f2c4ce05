/*
 * Builds scene files in two steps: all roots first, then the references between their objects.
 * BuildScene reads the file, builds it inside an activation batch, stores its settings and commits
 * the prefabs loaded on the way. Faults end in Failed, which empties the settings, logs the
 * message and returns it. InstallSceneLoader connects this to the engine by scene index.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

std::string SceneFile(int index) { return "scenes/" + std::to_string(index) + ".json"; }

void ReadSceneDocument(const JsonFile& file, TreeBuilder& builder, Json* settings) {
    const Json& doc = file.doc;
    if (!doc.is_object()) throw LoadError(file.display + ": a scene file holds an object");
    for (const auto& [key, value] : doc.items()) {
        (void)value;
        // Keys are checked before anything is built, so a misspelt "setings" is an error instead
        // of a silently ignored block.
        if (key != "roots" && key != "settings")
            throw LoadError(file.display + ": unknown key \"" + key + "\"");
    }
    if (!doc.contains("roots") || !doc["roots"].is_array())
        throw LoadError(file.display + ": \"roots\" must be an array of object nodes");
    if (doc.contains("settings") && !doc["settings"].is_object())
        throw LoadError(file.display + ": \"settings\" must be an object");
    const Json& roots = doc["roots"];
    for (size_t i = 0; i < roots.size(); ++i)
        builder.BuildTop(roots[i], i);
    // Waits for the last root, so a field in the first root may name an object in the last one.
    builder.ResolveReferences();
    // Written last: when anything above throws, the caller's settings stay untouched.
    if (settings) *settings = doc.value("settings", Json::object());
}

namespace {

// Builds and resolves everything, or destroys what was built; "" on success.
std::string BuildInto(const JsonFile& file, TreeBuilder& builder, Json* settings) {
    try {
        ReadSceneDocument(file, builder, settings);
        return "";
    } catch (const std::exception& e) {
        // Still inside the caller's activation batch, so the half-built objects are gone before
        // the batch ends.
        builder.DestroyAll();
        return e.what();
    } catch (...) {
        builder.DestroyAll();
        return file.display + ": an unknown fault while building";
    }
}

LoadResult<void> Failed(const std::string& message) {
    SceneSettings::Set(Json::object());
    Debug::LogError(message);
    return LoadResult<void>::Failure(message);
}

}  // namespace

LoadResult<void> BuildScene(const std::string& sceneFile) {
    const auto located = LocateJsonAsset(sceneFile);
    if (!located) return Failed(DisplayAssetPath(sceneFile) + ": no such scene file");
    auto file = ReadJsonAsset(*located);
    if (!file) return Failed(file.error());

    PrefabLibrary::Transaction prefabs;
    TreeBuilder builder(file.value().display);
    Json settings;
    std::string error;
    {
        ActivationBatch batch;
        error = BuildInto(file.value(), builder, &settings);
        // Before the batch ends, so that Awake already reads this scene's settings.
        if (error.empty()) SceneSettings::Set(std::move(settings));
    }
    if (!error.empty()) return Failed(error);
    prefabs.Commit();
    return LoadResult<void>::Success();
}

void InstallSceneLoader() {
    // The result can be dropped because BuildScene has already logged the fault.
    Engine::Get().SetSceneBuilder([](int index) { (void)BuildScene(SceneFile(index)); });
}

}  // namespace engine
