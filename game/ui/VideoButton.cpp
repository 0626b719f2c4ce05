/*
 * Dresses a rewarded-video button for the ready or not-ready state and decides whether a press on
 * it may go on to a video. A button without the matching icon or label keeps what it had. A press
 * has to pass the network check and then the readiness check, and is logged as an ad click after
 * both.
 */
#include "game/ui/VideoButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSeams.h"
#include "game/battle/BattleReach.h"
#include "game/framework/CommonUtils.h"
#include "game/framework/LanguageMgr.h"
#include "game/ui/TipMgr.h"

using Quorl_Framework::LanguageMgr;

namespace {

// Null when the holder, its Image or the sprite is missing; ShowState then leaves the button's
// picture alone.
std::shared_ptr<engine::Sprite> SpriteOf(engine::Transform* holder) {
    auto* image = holder ? holder->gameObject()->GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite : nullptr;
}

}  // namespace

void VideoButton::ShowState(engine::GameObject* button, bool ready, const std::string& readyKey) {
    if (!button) return;
    engine::Transform* t = button->transform();
    if (auto* image = button->GetComponent<engine::Image>())
        if (auto sprite = SpriteOf(t->Find(ready ? "ready_icon" : "unready_icon")))
            image->sprite = std::move(sprite);
    if (engine::Transform* label = t->Find("text"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>())
            text->text = LanguageMgr::GetText(ready ? readyKey : "come_back_later");
}

bool VideoButton::Request(const std::string& placement) {
    if (!Available()) return false;
    // Logged before the caller asks for its video, so the click counts whatever the show then
    // does.
    Script::Utils::AdsSeams::analytics()->AdvShowClick(placement, false);
    return true;
}

bool VideoButton::Available() {
    // Being offline is tested first, so that player gets the alert and not the tip as well.
    if (Script::Utils::CommonUtils::NetworkError()) {
        engine::MessageBox::Show(LanguageMgr::GetText("tips"), LanguageMgr::GetText("try_again"));
        return false;
    }
    if (!BattleReach::VideoReady()) {
        TipMgr::Instance().ShowTip(LanguageMgr::GetText("come_back_later"));
        return false;
    }
    return true;
}
