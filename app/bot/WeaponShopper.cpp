#include "app/bot/WeaponShopper.h"

#include <cctype>
#include <vector>

#include "app/bot/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PlayerInput.h"
#include "game/ui/UiPaths.h"

namespace gapshot::bot {
namespace {

namespace input = engine::input;

constexpr const char* kButtons[] = {"upgradeBtn", "pet1Btn", "pet2Btn"};
const std::string kColumn = UiPaths::Full(UiPaths::kWeaponColumn) + "/";
const std::string kPanel = UiPaths::Full(UiPaths::kUpgradePanel);
const std::string kList = UiPaths::Full(UiPaths::kWeaponList);
const std::string kNotice = UiPaths::Full(UiPaths::kUnlockGun);
constexpr float kVideoWait = 30;
constexpr float kCloseWait = 5;
constexpr float kReadyWait = 4;

// The rows on screen, top to bottom, as paths.
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const engine::GameObject* list = input::FindObject(kList);
    if (!list) return rows;
    const engine::Transform* t = list->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const engine::GameObject* row = t->GetChild(i)->gameObject();
        if (row->activeInHierarchy()) rows.push_back(kList + "/" + row->name());
    }
    return rows;
}

// The last whole number in a text ("Attack: 34" -> 34), -1 without one.
int LastNumber(const std::string& text) {
    int value = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            value = value * 10 + (text[i++] - '0');
    }
    return value;
}

}  // namespace

bool WeaponShopper::BeforeFrame(float dt) {
    if (done_) return false;
    if (waiting_ >= 0) {
        // The counter under the video button moves once the reward is paid (or the row goes).
        waiting_ += dt;
        if (ShownText(waitingRow_ + "/buySub/vedioBtn/cost") != counterBefore_ ||
            waiting_ > kVideoWait)
            waiting_ = -1;
        return true;
    }
    if (Shows(kNotice)) {  // the notice of an item just won
        if (!input::Click(UiPaths::Full(UiPaths::kUnlockGunConfirm))) done_ = true;
        return !done_;
    }
    if (inPanel_) {
        if (ActInPanel(dt)) return true;
        // A tip passing over the close button can take the click: tried again until it has gone.
        if (input::Click(UiPaths::Full(UiPaths::kWeaponPanelClose)) || !Shows(kPanel)) {
            inPanel_ = false;
            closing_ = 0;
        } else if ((closing_ += dt) > kCloseWait) {
            done_ = true;
        }
        return !done_;
    }
    if (!OpenNext()) done_ = true;
    return !done_;
}

bool WeaponShopper::OpenNext() {
    while (++panel_ < 3) {
        const std::string button = kColumn + kButtons[panel_];
        if (!Shows(button)) continue;
        if (!input::Click(button)) return false;
        inPanel_ = true;
        return true;
    }
    return false;
}

bool WeaponShopper::ActInPanel(float dt) {
    if (!Shows(kPanel)) return false;
    return BuyAffordable() || WatchTowardsUnlock(dt) || EquipBest();
}

bool WeaponShopper::BuyAffordable() {
    for (const std::string& row : Rows()) {
        const std::string pay = row + "/buySub/payBtn";
        if (!Shows(pay)) continue;
        // A price the diamonds do not reach is written in red.
        if (ShownText(pay + "/cost").rfind("<color", 0) == 0) continue;
        if (!input::Click(pay)) return false;
        ++bought_;
        return true;
    }
    return false;
}

bool WeaponShopper::WatchTowardsUnlock(float dt) {
    if (videosLeft_ <= 0) return false;
    for (const std::string& row : Rows()) {
        const std::string video = row + "/buySub/vedioBtn";
        if (!Shows(video)) continue;
        if (!VideoReady()) {
            // The next video may still be loading: a player waits a moment for it.
            readyWait_ += dt;
            return readyWait_ <= kReadyWait;
        }
        counterBefore_ = ShownText(video + "/cost");
        if (!input::Click(video)) return false;
        waitingRow_ = row;
        waiting_ = 0;
        --videosLeft_;
        ++videos_;
        return true;
    }
    return false;
}

bool WeaponShopper::EquipBest() {
    std::string best;
    int bestAttack = -1;
    for (const std::string& row : Rows()) {
        const bool owned = Shows(row + "/nowSub") || Shows(row + "/selectBtn");
        const int attack = LastNumber(ShownText(row + "/attack"));
        if (owned && attack > bestAttack) {
            bestAttack = attack;
            best = row;
        }
    }
    if (best.empty() || !Shows(best + "/selectBtn")) return false;
    if (!input::Click(best + "/selectBtn")) return false;
    ++equipped_;
    return true;
}

}  // namespace gapshot::bot
