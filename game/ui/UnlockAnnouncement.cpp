/*
 * Decides whether the player's current chapter has an announcement due on the home screen, and
 * runs its animation. PlayWhenDue holds the conditions and records the chapter as shown; Play does
 * no such checks and only animates. Play chains two tween sequences: the first unfolds, holds and
 * folds the alert, and its final callback starts the second, which flies the picture to the
 * button. The callbacks run seconds later, so they hold Refs and look the parts up again.
 */
#include "game/ui/UnlockAnnouncement.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/PanelParts.h"
#include "game/ui/AllShowPanel.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/UiController.h"

namespace {

// The alert takes 0.2 + 3.3 + 0.5 = 4 seconds, and the flight that follows 0.5 more.
constexpr float kGrowTime = 0.2f;
constexpr float kHoldTime = 3.3f;
constexpr float kShrinkTime = 0.5f;
constexpr float kFlyTime = 0.5f;

struct Announcement {
    int chapter;
    // Index into the battle's itemIconShadows list.
    int icon;
    const char* textKey;  // "Unlocked Gun", "Unlocked Armed drone", "Unlocked Bombing drone"
    // Path of the button the picture flies to, searched from the AllShowPanel.
    const char* target;
};
constexpr Announcement kAnnouncements[] = {
    {4, 0, "unlocked_gun", "rightBtns/upgradeBtn"},
    {9, 4, "unlocked_drone", "rightBtns/pet1Btn"},
    {16, 7, "unlocked_bomber", "rightBtns/pet2Btn"},
};

// Matches the chapter exactly: at chapter 5 there is no entry, even if the one for chapter 4 was
// never played.
const Announcement* ForChapter(int chapter) {
    for (const Announcement& a : kAnnouncements)
        if (a.chapter == chapter) return &a;
    return nullptr;
}

// Chapter 4 gives "unlockAlertShown_4", so each chapter is remembered apart from the others.
std::string ShownKey(int chapter) {
    return UnlockAnnouncement::kShownKey + std::to_string(chapter);
}

bool HomeScreenInFront(const AllShowPanel& panel) {
    if (!panel.gameObject()->activeInHierarchy()) return false;
    GameAllManager* battle = BattleReach::Manager();
    // Without a battle manager no battle can be running, so only an existing one can refuse here.
    if (battle && battle->gameState != 1) return false;
    const UiController* ui = UiController::Current();
    const FinishPanel* finish = ui ? ui->finishPanel.get() : nullptr;
    return !(finish && finish->gameObject()->activeInHierarchy());
}

}  // namespace

void UnlockAnnouncement::PlayWhenDue(AllShowPanel& panel) {
    const int chapter = Script::Data::DataManager::Instance().User().chapter;
    if (!ForChapter(chapter) || engine::PlayerPrefs::GetInt(ShownKey(chapter), 0) > 0) return;
    // Comes before the preference is written, so a call made while something covers the home
    // screen leaves the announcement due for a later one.
    if (!HomeScreenInFront(panel)) return;
    // Recorded and saved before the animation starts: leaving halfway through does not bring it
    // back.
    engine::PlayerPrefs::SetInt(ShownKey(chapter), 1);
    engine::PlayerPrefs::Save();
    Play(panel);
}

void UnlockAnnouncement::Play(AllShowPanel& panel) {
    engine::GameObject* alert = PanelParts::Child(&panel, "Panel/unlockAlert");
    if (!alert) return;
    alert->SetActive(true);
    // Zero height to begin with; the first tween unfolds the alert to full height.
    alert->transform()->setLocalScale({1, 0, 1});
    engine::Image* image = PanelParts::Part<engine::Image>(&panel, "Panel/unlockAlert/Image");
    engine::Transform* target = nullptr;
    if (const Announcement* a = ForChapter(Script::Data::DataManager::Instance().User().chapter)) {
        GameAllManager* battle = BattleReach::Manager();
        if (image && battle && battle->res)
            if (auto sprite = GameResConfig::Entry(battle->res->itemIconShadows, a->icon))
                image->sprite = sprite;
        if (auto* text = PanelParts::Part<engine::Text>(&panel, "Panel/unlockAlert/text"))
            text->text = Quorl_Framework::LanguageMgr::GetText(a->textKey);
        if (engine::GameObject* button = PanelParts::Child(&panel, a->target))
            target = button->transform();
    }
    // The panel or the button may be gone when the callbacks run, so both are held as Refs and
    // tested then.
    const engine::Ref<AllShowPanel> owner(&panel);
    const engine::Ref<engine::Transform> aim(target);
    engine::Transform* t = alert->transform();
    engine::Tweening::NewSequence(engine::Ref<engine::Object>(alert))
        .Append(engine::TweenScale(t, engine::Vec3(1, 1, 1), kGrowTime))
        .AppendInterval(kHoldTime)
        .Append(engine::TweenScale(t, engine::Vec3(1, 0, 1), kShrinkTime))
        .AppendCallback([owner, aim] {
            AllShowPanel* p = owner.get();
            if (!p) return;
            PanelParts::SetShown(PanelParts::Child(p, "Panel/unlockAlert"), false);
            p->OnRightBtnClick(2);
            engine::GameObject* fly = PanelParts::Child(p, "rightBtns/flyGun");
            if (!fly) return;
            auto* from = PanelParts::Part<engine::Image>(p, "Panel/unlockAlert/Image");
            if (auto* picture = fly->GetComponent<engine::Image>(); picture && from)
                picture->sprite = from->sprite;
            // It leaves from the alert's picture.
            if (from) fly->transform()->setPosition(from->transform()->position());
            fly->SetActive(true);
            const engine::Transform* to = aim.get();
            // With no target button the picture flies to the world origin, and the closing
            // callback still runs.
            const engine::Vec3 end = to ? to->position() : engine::Vec3(0);
            const engine::Ref<engine::GameObject> flying(fly);
            engine::Tweening::NewSequence(engine::Ref<engine::Object>(fly))
                .Append(engine::TweenMove(fly->transform(), end, kFlyTime))
                .AppendCallback([owner, flying] {
                    // The column is refreshed only once the picture has arrived.
                    if (AllShowPanel* q = owner.get()) q->ShowRightButtons();
                    PanelParts::SetShown(flying.get(), false);
                });
        });
}
