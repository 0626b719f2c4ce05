/*
 * Ties the interface's component classes to the names by which they are looked up.
 * RegisterGameUiTypes enters each class in the TypeRegistry, adds settable fields for the two that
 * need them, and then registers the finish panel's button handlers as persistent calls. It has to
 * run before anything looks these names up.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/PersistentCalls.h"
#include "game/ui/AccessOptions.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/EuropeAgreePannel.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/HighContrastHud.h"
#include "game/ui/LanguageOption.h"
#include "game/ui/OddsInfo.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/SettingPannel.h"
#include "game/ui/TipItem.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UiController.h"
#include "game/ui/UnlockRenderModel.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"
#include "game/ui/UserItemManageUI.h"

using engine::TypeBuilder;
using engine::TypeRegistry;

// The names are plain strings, so renaming a class does not change them; a string altered here
// must be altered wherever it is used too.
void RegisterGameUiTypes() {
    TypeRegistry::Register<EuropeAgreePannel>("EuropeAgreePannel");
    // The panels find their parts by name under their own objects.
    TypeRegistry::Register<UiController>("UiController");
    TypeRegistry::Register<TipItem>("TipItem");
    // soundPlayer is exposed as a field because it is set from outside, unlike the parts that
    // panels find by name.
    TypeRegistry::Register<UIClickSound>("UIClickSound", [](TypeBuilder<UIClickSound>& t) {
        t.Field("soundPlayer", &UIClickSound::soundPlayer);
    });
    TypeRegistry::Register<FinishPanel>("FinishPanel");
    TypeRegistry::Register<ChestPopup>("ChestPopup");
    TypeRegistry::Register<OddsInfo>(
        "OddsInfo", [](TypeBuilder<OddsInfo>& t) { t.Field("table", &OddsInfo::table); });
    TypeRegistry::Register<UpgradePopup>("UpgradePopup");
    TypeRegistry::Register<UnlockWeapon>("UnlockWeapon");
    TypeRegistry::Register<UnlockRenderModel>("UnlockRenderModel");
    TypeRegistry::Register<OffLinePanel>("OffLinePanel");
    TypeRegistry::Register<AllShowPanel>("AllShowPanel");
    TypeRegistry::Register<UserItemManageUI>("UserItemManageUI");
    TypeRegistry::Register<SettingPannel>("SettingPannel");
    TypeRegistry::Register<AccessOptions>("AccessOptions");
    TypeRegistry::Register<LanguageOption>("LanguageOption");
    TypeRegistry::Register<ContrastScope>("ContrastScope");
    // Sets the watcher that dresses texts as they show, so texts shown before this call wait for a
    // Refresh.
    HighContrastHud::Install();

    // The wheel's spin button is bound to the finish panel by the scene.
    using engine::PersistentCalls;
    // The lambda drops the JSON argument, as the handlers take none.
    PersistentCalls::Register<FinishPanel>(
        "FinishPanel", "OnTurnConfirmDown",
        [](FinishPanel& p, const engine::Json&) { p.OnTurnConfirmDown(); });
    PersistentCalls::Register<FinishPanel>(
        "FinishPanel", "OnTurnConfirmUp",
        [](FinishPanel& p, const engine::Json&) { p.OnTurnConfirmUp(); });
    PersistentCalls::Register<FinishPanel>(
        "FinishPanel", "OnTurnConfirmClick",
        [](FinishPanel& p, const engine::Json&) { p.OnTurnConfirmClick(); });
}
