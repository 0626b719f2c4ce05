#pragma once
// Checks that a scene file holds the objects other code finds by path.
#include <string>
#include <vector>

#include "engine/assets/LoadResult.h"

namespace engine {

// Builds the scene file's tree as assets (no component is woken, nothing stays behind) and
// returns those of `paths` ("Canvas/Home/Start") that name no object, in the order given. A
// scene that fails to load is an error.
LoadResult<std::vector<std::string>> FindMissingPaths(const std::string& sceneFile,
                                                      const std::vector<std::string>& paths);

}  // namespace engine
