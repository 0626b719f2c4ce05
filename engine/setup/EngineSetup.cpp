#include "engine/setup/EngineSetup.h"

#include "engine/assets/AssetLoaders.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoClip.h"

namespace engine {

void SetupEngine() {
    // Registration replaces entries by name, so a second call changes nothing.
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    InstallRenderAssetLoaders();
    InstallAssetLoaders();
}

}  // namespace engine
