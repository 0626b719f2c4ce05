#include "game/ui/GameUiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/EuropeAgreePannel.h"

void RegisterGameUiTypes() {
    engine::TypeRegistry::Register<EuropeAgreePannel>("EuropeAgreePannel");
}
