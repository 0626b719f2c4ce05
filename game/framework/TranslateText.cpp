#include "game/framework/TranslateText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageMgr.h"

namespace Quorl_Framework {

void TranslateText::Awake() {
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Debug::LogWarning("TranslateText: \"" + gameObject()->name() +
                                  "\" has no Text to fill");
        return;
    }
    text->text = LanguageMgr::GetText(translateKey);
}

}  // namespace Quorl_Framework
