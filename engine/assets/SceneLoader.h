#pragma once
// Scenes as files: scene index N is assets/scenes/N.json, {"roots": [nodes], "settings": {...}}.
#include <string>

#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadResult.h"
#include "engine/assets/TreeBuilder.h"

namespace engine {

// "scenes/<index>.json".
std::string SceneFile(int index);

// Builds a scene file into the active scene. The objects are activated together once the whole
// tree exists and its references are resolved (Awake sees the complete scene), in file order;
// inactive nodes wait for their first activation. On a fault nothing is created, the settings
// are emptied and the one message is logged and returned.
LoadResult<void> BuildScene(const std::string& sceneFile);

// Makes the engine's LoadScene, LoadSceneAsync and LoadSceneNow build scene files.
void InstallSceneLoader();

// Reads a parsed scene file into `builder`: every root built, references resolved. Throws
// LoadError. The caller decides whether the objects are assets or scene objects.
void ReadSceneDocument(const JsonFile& file, TreeBuilder& builder, Json* settings);

}  // namespace engine
