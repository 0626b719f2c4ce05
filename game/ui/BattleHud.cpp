/*
 * Draws the battle state onto widgets that belong to the controller passed in as ui; the class
 * holds no data of its own. The refresh methods take values and show them, the two button handlers
 * pass presses on to the battle, and Tick runs down the timers those calls have set. Flags,
 * countdowns and the last shown second live on ui, so they carry over from one call to the next.
 */
#include "game/ui/BattleHud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/FlurryTools.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GuideManager.h"
#include "game/data/DataManager.h"
#include "game/data/LevelRules.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/TowerCountdown.h"
#include "game/ui/UiController.h"

using engine::GameObject;
using Script::Data::DataManager;
using Script::Utils::FlurryTools;
using namespace controller_parts;

namespace {

constexpr float kComboShowTime = 2;
constexpr float kComboPopTime = 0.1f;
constexpr float kSlowMotionCooldown = 30;
constexpr int kFloorColours = 8;
// The coroutine is started and stopped by this name, so both calls must use the same constant.
constexpr const char* kTowerTimeAni = "PlayTowerTimeAni";

}  // namespace

void BattleHud::RefreshTowerTime(UiController& ui, float currentTime, float maxTime) {
    // Stored first because the countdown coroutine reads the time from here instead of receiving
    // it as an argument.
    ui.towerTimeNow_ = currentTime;
    if (auto* bar = ui.towerTimeImage.get())
        bar->setFillAmount(maxTime > 0 ? currentTime / maxTime : 0);
    ShowClockSecond(ui, currentTime);
    // Halves go to the even neighbour (9.5 is 10, 8.5 is 8): the default rounding mode.
    const float t = std::nearbyint(currentTime);
    auto paint = [&ui](const engine::Color& c) {
        if (auto* bar = ui.towerTimeImage.get()) bar->color = c;
        if (auto* text = ui.towerTimeText.get()) text->color = c;
    };
    // towerTimeFirstReach is true while the warning is on, so a switch happens once per crossing
    // and not on every refresh. The rounded time decides: 9.5 becomes 10 and stays calm, 9.4
    // becomes 9 and turns the clock red. A clock that climbs back to ten or more is painted white
    // again.
    if (t >= 10 && ui.towerTimeFirstReach) {
        ui.towerTimeFirstReach = false;
        paint(engine::Color::White());
        ui.warningVignette.Show(ui, ui.warningGo.get(), false);
        StopTowerTimeAni(ui);
    }
    if (t < 10 && !ui.towerTimeFirstReach) {
        ui.towerTimeFirstReach = true;
        paint(engine::Color::Red());
        ui.warningVignette.Show(ui, ui.warningGo.get(), true);
        ui.StartCoroutine(kTowerTimeAni, PlayTowerTimeAni(ui));
    }
    // The flag stays true here, so the warning cannot start again until a refresh brings the clock
    // back to ten or more. Because of the rounding this already applies at 0.5 seconds.
    if (t <= 0) {
        ui.warningVignette.Show(ui, ui.warningGo.get(), false);
        StopTowerTimeAni(ui);
    }
}

// The clock is refreshed every frame but its text shows whole seconds: the text is made again
// only when the second changes (formatting it each frame was a measurable part of a frame).
void BattleHud::ShowClockSecond(UiController& ui, float currentTime) {
    // Halves go to the even neighbour, as "{:.0f}" rounds them. A clock that overshoots zero by
    // a frame reads 0s, never "-0s" (adding 0 turns a negative zero into zero).
    const float second = std::nearbyint(std::max(currentTime, 0.0f)) + 0.0f;
    if (second == ui.towerSecondShown_) return;
    ui.towerSecondShown_ = second;
    SetText(ui.towerTimeText.get(), fmt::format("{:.0f}s", second));
}

engine::Routine BattleHud::PlayTowerTimeAni(UiController& ui) {
    // The lambda reads the time afresh at each call, so the animation follows a clock that changes
    // while it plays. It holds ui by reference, so the controller must outlive the routine it
    // runs.
    return PlayCountdown(ui.timeAniText, [&ui] { return ui.towerTimeNow_; });
}

void BattleHud::StopTowerTimeAni(UiController& ui) {
    ui.StopCoroutine(kTowerTimeAni);
    // Stopping the coroutine can cut it off halfway, which would leave its text on screen.
    Show(ui.timeAniText, false);
}

// Ends the warning but leaves the clock's colour and towerTimeFirstReach as they are. Refreshes
// that stay below ten will therefore not bring it back; one at ten or more resets both.
void BattleHud::StopTowerTime(UiController& ui) {
    ui.warningVignette.Show(ui, ui.warningGo.get(), false);
    StopTowerTimeAni(ui);
}

// change picks the animation: 1 slides the fill to rate, 2 moves on to the next floor, 3 shrinks
// the bar away, 4 brings it back with a fresh colour. Other values update only the number. count
// feeds the floor label and the back bar, so it matters only for 2 and 4.
void BattleHud::updateTowerBlood(UiController& ui, float rate, int count, int change,
                                 int bloodNum) {
    const auto& colours = DataManager::Instance().bloodColor;
    engine::Image* front = ui.towerBlood.get();
    engine::Image* back = ui.towerBlood2.get();
    engine::Transform* bar = front ? front->transform()->parent() : nullptr;
    auto label = [&] {
        if (!bar) return;
        SetText(bar->gameObject()->GetComponentInChildren<engine::Text>(true),
                std::to_string(count - 1) + "F");
    };
    // The back bar shows the next floor's colour, never the same as the front one.
    auto drawBack = [&](int frontIndex) {
        // With count 3 the label reads 2F and the back bar is shown; with count 2 it reads 1F and
        // the back bar is hidden.
        if (count > 2) {
            Show(ui.towerBlood2, true);
            int next = engine::Random::Range(0, kFloorColours);
            if (next == frontIndex) next = engine::Random::Range(0, kFloorColours);
            ui.nextColor = next;
            if (back) back->color = colours[static_cast<size_t>(next)];
        } else {
            Show(ui.towerBlood2, false);
        }
    };
    switch (change) {
        case 1:
            engine::TweenFillAmount(front, rate, 0.1f);
            break;
        case 2: {
            // The front takes the colour kept for the back bar, so the next floor seems to move
            // forward. It must be read before drawBack, which may overwrite nextColor. The clamp
            // keeps the index within 0 to 7.
            const int current = std::clamp(ui.nextColor, 0, kFloorColours - 1);
            if (front) front->color = colours[static_cast<size_t>(current)];
            label();
            drawBack(current);
            break;
        }
        case 3:
            if (bar) engine::TweenScale(bar, engine::Vec3(0, 0, 0), 0.2f);
            break;
        case 4: {
            const int current = engine::Random::Range(0, kFloorColours);
            if (front) front->color = colours[static_cast<size_t>(current)];
            label();
            drawBack(current);
            if (bar) engine::TweenScale(bar, engine::Vec3(1, 1, 1), 0.2f);
            break;
        }
        default:
            break;
    }
    SetText(ui.towerBloodText.get(), std::to_string(bloodNum));
}

void BattleHud::updateBattleStage(UiController& ui, int count, int stage) {
    GameObject* info = ChildObject(ui.battlePanel.get(), "stageInfo");
    if (!info) return;
    const auto done = SpriteOf(info, "finsp");
    const auto todo = SpriteOf(info, "nosp");
    // For count 3 and stage 1, dots 0 to 2 are visible with only dot 0 finished, and dots 3 and 4
    // are hidden.
    for (int i = 0; i < 5; ++i) {
        GameObject* dot = ChildObject(info, std::to_string(i));
        if (!dot) continue;
        dot->SetActive(i < count);
        SetSprite(dot->GetComponent<engine::Image>(), i < stage ? done : todo);
    }
}

void BattleHud::updateBattleStageState(UiController& ui, int level) {
    GameObject* strip = ChildObject(ui.battlePanel.get(), "stageParent");
    if (!strip) return;
    const auto active = SpriteOf(strip, "active");
    const auto inactive = SpriteOf(strip, "inactive");
    auto slotText = [](GameObject* slot) {
        return slot ? slot->GetComponentInChildren<engine::Text>(true) : nullptr;
    };
    // Levels come in fives; the fifth slot is the boss level and lights up on it.
    const int lit = Script::Data::LevelRules::PlaceInFive(level);
    const bool boss = Script::Data::LevelRules::IsBoss(level);
    if (GameObject* fifth = ChildObject(strip, "4")) {
        SetSprite(fifth->GetComponent<engine::Image>(), boss ? active : inactive);
        if (auto* t = slotText(fifth))
            t->color = boss ? engine::Color::Black() : engine::Color::White();
    }
    // lit is a zero-based slot, so level - lit is the number in the first slot: for level 7 with
    // lit 1 the labels are 6, 7, 8 and 9. When lit is 4, none of these slots matches.
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = ChildObject(strip, std::to_string(i));
        if (!slot) continue;
        SetSprite(slot->GetComponent<engine::Image>(), i == lit ? active : inactive);
        if (auto* t = slotText(slot)) {
            t->text = std::to_string(level - lit + i);
            t->color = i == lit ? engine::Color::Black() : engine::Color::White();
        }
    }
    const int chapter = Player().chapter;
    // Chapter 1 shows both objects, chapters 2 to 5 only stage5, and from 6 on neither.
    Show(ChildObject(strip, "stage2"), chapter < 2);
    Show(ChildObject(strip, "stage5"), chapter < 6);
}

void BattleHud::ShowHitCount(UiController& ui, int count) {
    GameObject* combo = ui.hitCount.get();
    if (!combo) return;
    combo->SetActive(true);
    const auto& buffs = DataManager::Instance().GameBuff;
    const bool doubled = std::any_of(buffs.begin(), buffs.end(), [](const auto& b) {
        return b && b->buffType == BUFF_TYPE::DoubleHit;
    });
    GameObject* used = ChildObject(combo, doubled ? "dbhit" : "nmlhit");
    Show(ChildObject(combo, doubled ? "nmlhit" : "dbhit"), false);
    Show(used, true);
    // Integer division gives a new look every 20 hits: 0 to 19 is tier 1, 20 to 39 tier 2, 40 to
    // 59 tier 3, and from 60 on it stays at tier 4.
    const int tier = std::min(count / 20 + 1, 4);
    for (int k = 1; k <= 4; ++k) {
        GameObject* stat = ChildObject(used, "stat" + std::to_string(k));
        if (!stat) continue;
        stat->SetActive(k == tier);
        if (k == tier)
            SetText(stat->GetComponentInChildren<engine::Text>(true), std::to_string(count));
    }
    // A new hit restarts the full two seconds, so the combo pops again and Tick hides it only
    // after a pause.
    ui.outCountDown = kComboShowTime;
}

void BattleHud::ShowLaserProgress(UiController& ui, float count) {
    // Below half charge the button is locked. Passing half does not unlock it; that is left to
    // ShowLaserBtn.
    if (count < 0.5f) {
        if (GameObject* skill = ui.laserBtn ? ui.laserBtn->gameObject() : nullptr) {
            if (auto* button = skill->GetComponent<engine::Button>())
                button->setInteractable(false);
            Show(ChildObject(skill, "showx"), false);
        }
    }
    // The overlay covers what is still to be charged: a count of 0.25 leaves 0.75 covered.
    if (auto* overlay = ui.countDown.get()) overlay->setFillAmount(1 - count);
}

void BattleHud::ShowLaserBtn(UiController& ui) {
    if (GameObject* skill = ui.laserBtn ? ui.laserBtn->gameObject() : nullptr) {
        if (auto* button = skill->GetComponent<engine::Button>()) button->setInteractable(true);
        Show(ChildObject(skill, "showx"), true);
    }
    if (auto* overlay = ui.countDown.get()) overlay->setFillAmount(0);
    GuideManager::Instance().OnLaserReady();
}

void BattleHud::onLaserBtn(UiController& ui) {
    if (!GuideManager::Instance().LaserMayFire()) return;
    GameAllManager* battle = Battle();
    BulletsGun* gun = battle ? battle->bullet.get() : nullptr;
    // When fireEnegyBall returns false, the button, the overlay, the analytics and the guide stay
    // untouched, so the press can be repeated.
    if (!gun || !gun->fireEnegyBall()) return;
    if (GameObject* skill = ui.laserBtn ? ui.laserBtn->gameObject() : nullptr) {
        if (auto* button = skill->GetComponent<engine::Button>()) button->setInteractable(false);
        Show(ChildObject(skill, "showx"), false);
    }
    if (auto* overlay = ui.countDown.get()) overlay->setFillAmount(1);
    FlurryTools::Instance().FlurryLogEvent(FlurryTools::Use_skill);
    GuideManager::Instance().OnLaserFired();
}

void BattleHud::onSLowBtn(UiController& ui) {
    if (ui.bulletTimeDown > 0) return;
    if (GameAllManager* battle = Battle()) battle->startBulletTime();
    ui.bulletTimeDown = kSlowMotionCooldown;
}

void BattleHud::Tick(UiController& ui) {
    if (ui.bulletTimeDown > 0) ui.bulletTimeDown -= engine::Time::deltaTime();
    if (ui.outCountDown > 0) {
        ui.outCountDown -= engine::Time::deltaTime();
        // A pop in the first tenth of a second: the two scales point the same way, so the
        // spherical blend between them is the straight one.
        const float t = std::min((kComboShowTime - ui.outCountDown) / kComboPopTime, 1.0f);
        // With 1.95 seconds left t is 0.5 and the scale 1.1; from 1.9 seconds down the scale rests
        // at 1.
        const float s = engine::mathf::Lerp(1.2f, 1.0f, t);
        if (GameObject* combo = ui.hitCount.get()) combo->transform()->setLocalScale({s, s, s});
        if (ui.outCountDown <= 0) {
            ui.outCountDown = 0;
            Show(ui.hitCount, false);
        }
    }
}
