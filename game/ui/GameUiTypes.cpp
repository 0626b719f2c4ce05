#include "game/ui/GameUiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/EuropeAgreePannel.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/TipItem.h"
#include "game/ui/UiController.h"
#include "game/ui/UnlockRenderModel.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"

using engine::TypeBuilder;
using engine::TypeRegistry;

void RegisterGameUiTypes() {
    TypeRegistry::Register<EuropeAgreePannel>("EuropeAgreePannel");
    // The panels find their parts by name under their own objects.
    TypeRegistry::Register<UiController>("UiController");
    TypeRegistry::Register<TipItem>("TipItem");
    TypeRegistry::Register<FinishPanel>("FinishPanel");
    TypeRegistry::Register<ChestPopup>("ChestPopup");
    TypeRegistry::Register<UpgradePopup>("UpgradePopup");
    TypeRegistry::Register<UnlockWeapon>("UnlockWeapon");
    TypeRegistry::Register<UnlockRenderModel>("UnlockRenderModel");
    TypeRegistry::Register<OffLinePanel>("OffLinePanel");
}
