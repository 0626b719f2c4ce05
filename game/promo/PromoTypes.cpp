/*
 * Ties each promotion component to a type name, and its adjustable members to field names, so the
 * engine can create and fill them from data. Components whose references are found or created at
 * run time list no such members here. The strings repeat the C++ names exactly, including unusual
 * spellings, and data that uses a string stops matching if only the string is changed.
 */
#include "game/promo/PromoTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PersistentCalls.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/promo/DownLoadManager.h"
#include "game/promo/GameCenterButton.h"
#include "game/promo/GameCenterButtonBar.h"
#include "game/promo/GameCenterManager.h"
#include "game/promo/LumoGameCenter.h"
#include "game/promo/LumoGameCenterListItem.h"
#include "game/promo/PlayerController.h"
#include "game/promo/SplashManager.h"

void RegisterPromoTypes() {
    using engine::TypeBuilder;
    using engine::TypeRegistry;
    using namespace GameCenter;
    // Registered without fields: nothing in this component is filled through the registry.
    TypeRegistry::Register<GameCenterManager>("GameCenterManager");
    // The list's close button is bound to the manager by the scene.
    engine::PersistentCalls::Register<GameCenterManager>(
        "GameCenterManager", "HindGameCenter",
        [](GameCenterManager& m, const engine::Json&) { m.HindGameCenter(); });
    TypeRegistry::Register<LumoGameCenter>("LumoGameCenter", [](TypeBuilder<LumoGameCenter>& t) {
        // The rows themselves are not listed, because they are made at run time from
        // NewItemInstance.
        t.Field("NewItemInstance", &LumoGameCenter::NewItemInstance)
            .Field("HotRecommend", &LumoGameCenter::HotRecommend)
            .Field("ListContent", &LumoGameCenter::ListContent)
            .Field("StatusText", &LumoGameCenter::StatusText)
            .Field("GameCenterObject", &LumoGameCenter::GameCenterObject)
            .Field("listView", &LumoGameCenter::listView);
    });
    TypeRegistry::Register<LumoGameCenterListItem>(
        "LumoGameCenterListItem", [](TypeBuilder<LumoGameCenterListItem>& t) {
            // Only the two scene references are fields; clickName and gameData are filled by
            // ShowGame.
            t.Field("Icon", &LumoGameCenterListItem::Icon)
                .Field("Description", &LumoGameCenterListItem::Description);
        });
    TypeRegistry::Register<GameCenterButton>(
        "GameCenterButton", [](TypeBuilder<GameCenterButton>& t) {
            t.Field("UseNativeGameCenter", &GameCenterButton::UseNativeGameCenter)
                .Field("AnimationTime", &GameCenterButton::AnimationTime);
        });
    TypeRegistry::Register<GameCenterButtonBar>(
        "GameCenterButtonBar", [](TypeBuilder<GameCenterButtonBar>& t) {
            t.Field("_buttonRectTransform", &GameCenterButtonBar::_buttonRectTransform)
                .Field("moveTime", &GameCenterButtonBar::moveTime);
        });
    TypeRegistry::Register<PlayerController>(
        "PlayerController", [](TypeBuilder<PlayerController>& t) {
            // The video player and button are absent because Awake takes them from the frame's own
            // object, while VideoContent and the designs have to be assigned. PlayCountToChangeUi
            // keeps its default of 2 unless the data gives a value.
            t.Field("VideoContent", &PlayerController::VideoContent)
                .Field("UiFrames", &PlayerController::UiFrames)
                .Field("PlayCountToChangeUi", &PlayerController::PlayCountToChangeUi);
        });
    TypeRegistry::Register<DownLoadManager>("DownLoadManager");
    TypeRegistry::Register<SplashManager>("SplashManager", [](TypeBuilder<SplashManager>& t) {
        // SplashManager tests each of these references before use. Without SplashImage it does not
        // stay; without one of the others, just that part of the display is left out.
        t.Field("SplashImage", &SplashManager::SplashImage)
            .Field("ButtomImage", &SplashManager::ButtomImage)
            .Field("CountdownText", &SplashManager::CountdownText)
            .Field("sponsoredText", &SplashManager::sponsoredText);
    });
}
