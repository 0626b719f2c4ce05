/*
 * Each component looks up the text for its key and writes it into the text element on its own
 * object when it wakes, then enters a list that lives with the engine's state. RefreshAll walks
 * that list to fill them again, and a destroyed component takes itself out.
 */
#include "game/framework/TranslateText.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageMgr.h"

namespace Quorl_Framework {
namespace {

// Every TranslateText that has woken (one inside a panel never opened has not, and fills itself
// when it does).
struct Created {
    std::vector<engine::Ref<TranslateText>> list;
};
std::vector<engine::Ref<TranslateText>>& All() {
    return engine::StateResetWithEngine<Created>().list;
}

}  // namespace

void TranslateText::Awake() {
    if (!GetComponent<engine::Text>()) {
        engine::Debug::LogWarning("TranslateText: \"" + gameObject()->name() +
                                  "\" has no Text to fill");
        return;
    }
    Fill();
    All().emplace_back(this);
}

void TranslateText::OnDestroy() {
    // References whose object is already gone are dropped in the same pass.
    std::erase_if(All(),
                  [this](const engine::Ref<TranslateText>& r) { return !r || r.get() == this; });
}

void TranslateText::Fill() {
    if (auto* text = GetComponent<engine::Text>()) text->text = LanguageMgr::GetText(translateKey);
}

void TranslateText::RefreshAll() {
    for (const auto& r : All())
        if (TranslateText* t = r.get()) t->Fill();
}

}  // namespace Quorl_Framework
