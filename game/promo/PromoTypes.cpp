#include "game/promo/PromoTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/promo/DownLoadManager.h"
#include "game/promo/PlayerController.h"
#include "game/promo/SplashManager.h"

void RegisterPromoTypes() {
    using namespace GameCenter;
    engine::TypeRegistry::Register<PlayerController>(
        "PlayerController", [](engine::TypeBuilder<PlayerController>& t) {
            t.Field("VideoContent", &PlayerController::VideoContent)
                .Field("UiFrames", &PlayerController::UiFrames)
                .Field("PlayCountToChangeUi", &PlayerController::PlayCountToChangeUi);
        });
    engine::TypeRegistry::Register<DownLoadManager>("DownLoadManager");
    engine::TypeRegistry::Register<SplashManager>(
        "SplashManager", [](engine::TypeBuilder<SplashManager>& t) {
            t.Field("SplashImage", &SplashManager::SplashImage)
                .Field("ButtomImage", &SplashManager::ButtomImage)
                .Field("CountdownText", &SplashManager::CountdownText)
                .Field("sponsoredText", &SplashManager::sponsoredText);
        });
}
