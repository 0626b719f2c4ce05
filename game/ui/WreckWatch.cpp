/*
 * Fills in the revive panel's cause of loss and replays the frozen last seconds in the live scene.
 * Watch stops the revive countdown and starts Play, which hides the panel, takes the rings'
 * rotation handles, makes ghost bullets under a temporary root and steps through the moments while
 * moving the main camera. At the end the ghosts are destroyed and the rings and camera restored
 * before the panel returns with a new countdown. One flag shared by the whole process marks a
 * replay under way.
 */
#include "game/ui/WreckWatch.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Button.h"
#include "game/battle/BlockObject.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/LastSeconds.h"
#include "game/battle/TowerBuilder.h"
#include "game/data/DataManager.h"
#include "game/framework/LanguageMgr.h"
#include "game/ui/ControllerParts.h"
#include "game/ui/RevivePanel.h"
#include "game/ui/UiController.h"
#include "game/ui/UiPaths.h"

using namespace controller_parts;
using Quorl_Framework::LanguageMgr;

namespace WreckWatch {
namespace {

// The camera rides this far behind the bullet and above its line, looking along it.
constexpr float kBehind = 2.5f;
constexpr float kAbove = 0.8f;
// The camera looks at a point on the bullet's line, not parallel to it. For a level shot it stands
// 0.8 above a point 5.5 away, so it tilts down by about 8 degrees.
constexpr float kAhead = 3.0f;

bool& WatchingNow() {
    static bool watching = false;
    return watching;
}

// The rings of the tower being played, held still while the kept seconds show.
struct HeldRings {
    // The order is outer, middle, inner in all three arrays, and the angles of a replayed moment
    // are applied by the same index. A missing ring stays null and is skipped throughout.
    std::array<BlockObject*, 3> rings{};
    std::array<float, 3> angles{};
    std::array<std::shared_ptr<RotateCtrl>, 3> turns{};

    explicit HeldRings(TowerBuilder* tower) {
        if (!tower) return;
        rings = {tower->outBlock.get(), tower->midBlock.get(), tower->innerBlock.get()};
        for (size_t i = 0; i < rings.size(); ++i)
            if (rings[i]) {
                angles[i] = rings[i]->transform()->localEulerAngles().y;
                // Moving the handle out leaves the ring without one, which holds it still; this
                // object owns the handle until Release gives it back.
                turns[i] = std::move(rings[i]->rotateHandle);
            }
    }
    void Show(const std::array<float, 3>& shown) const {
        for (size_t i = 0; i < rings.size(); ++i)
            if (rings[i]) rings[i]->transform()->setLocalEulerAngles(engine::Vec3(0, shown[i], 0));
    }
    void Release() {
        // The angles come back before the handles, so each ring resumes turning from where it was
        // stopped.
        Show(angles);
        for (size_t i = 0; i < rings.size(); ++i)
            if (rings[i]) rings[i]->rotateHandle = std::move(turns[i]);
    }
};

// Copies of the gun's bullet standing where the bullets were.
std::vector<engine::GameObject*> MakeGhosts(engine::GameObject* root, GameAllManager& battle) {
    // One ghost is made for each possible bullet and starts hidden, so the replay loop just moves
    // and toggles them. Without a bullet sample an empty object takes its place, which keeps the
    // indices valid.
    std::vector<engine::GameObject*> ghosts;
    auto& data = Script::Data::DataManager::Instance();
    const auto* gun = data.GetItemConfig(data.User().gunNowId);
    const engine::GameObject* look =
        battle.res && gun ? GameResConfig::Entry(battle.res->bulletSamples, gun->bullet).get()
                          : nullptr;
    for (int i = 0; i < LastSeconds::kMostBullets; ++i) {
        engine::GameObject* ghost = look ? engine::Instantiate(look, root->transform())
                                         : engine::GameObject::Create("ghost", root->transform());
        ghost->SetActive(false);
        ghosts.push_back(ghost);
    }
    return ghosts;
}

void PlaceCamera(engine::Camera* camera, const LastSeconds::Replay& replay,
                 const LastSeconds::Moment& moment) {
    if (!camera) return;
    engine::Vec3 along = replay.impact - replay.muzzle;
    // When muzzle and impact nearly coincide there is no direction to normalize, so the z axis
    // stands in.
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : engine::Vec3(0, 0, 1);
    // The camera follows the fatal bullet by its id, and stays at the muzzle in a moment that
    // doesn't hold that bullet.
    engine::Vec3 at = replay.muzzle;
    for (int i = 0; i < moment.bulletCount; ++i)
        if (moment.bullets[i].id == replay.fatal) at = moment.bullets[i].position;
    engine::Transform* t = camera->transform();
    t->setPosition(at - along * kBehind + engine::Vec3(0, kAbove, 0));
    t->LookAt(at + along * kAhead);
}

// The replay is taken by value because the routine is suspended between frames and needs its own
// copy of the moments until the end.
engine::Routine Play(UiController& ui, LastSeconds::Replay replay) {
    WatchingNow() = true;
    GameAllManager* battle = Battle();
    Show(ui.relivePanel, false);
    HeldRings rings(battle ? battle->CurrentTower() : nullptr);
    engine::Camera* camera = engine::Camera::main();
    // The pose must be read before the first PlaceCamera overwrites it.
    const engine::Vec3 cameraAt = camera ? camera->transform()->position() : engine::Vec3(0);
    const engine::Quat cameraTurn = camera ? camera->transform()->rotation() : engine::Quat();
    engine::GameObject* root = engine::GameObject::Create("WreckWatch");
    const std::vector<engine::GameObject*> ghosts =
        battle ? MakeGhosts(root, *battle) : std::vector<engine::GameObject*>{};

    for (const LastSeconds::Moment& moment : replay.moments) {
        rings.Show(moment.rings);
        for (size_t i = 0; i < ghosts.size(); ++i) {
            // With a bulletCount of 2, ghosts 0 and 1 are shown and the rest hidden.
            const bool shown = static_cast<int>(i) < moment.bulletCount;
            if (shown) ghosts[i]->transform()->setPosition(moment.bullets[i].position);
            if (ghosts[i]->activeSelf() != shown) ghosts[i]->SetActive(shown);
        }
        PlaceCamera(camera, replay, moment);
        // Each moment stays on screen for kSlowFactor frames, so 60 moments take 120 frames.
        for (int f = 0; f < kSlowFactor; ++f)
            co_await engine::NextFrame{};
    }

    engine::Destroy(root);
    rings.Release();
    if (camera) {
        camera->transform()->setPosition(cameraAt);
        camera->transform()->setRotation(cameraTurn);
    }
    WatchingNow() = false;
    Show(ui.relivePanel, true);
    RevivePanel::RestartCountdown(ui);
}

}  // namespace

void Wire(UiController& ui) {
    auto* button = ChildComponent<engine::Button>(ui.gameObject(), UiPaths::kWatchButton);
    if (!button) return;
    button->onClick.AddListener(engine::Ref<engine::Object>(&ui), [&ui] { Watch(ui); });
}

void ShowCause(UiController& ui, BattleRun::Failure why) {
    engine::GameObject* root = ui.gameObject();
    // Any failure other than Wreck is shown as time running out.
    const bool wreck = why == BattleRun::Failure::Wreck;
    Show(ChildObject(root, UiPaths::kReviveClockIcon), !wreck);
    Show(ChildObject(root, UiPaths::kReviveWreckIcon), wreck);
    SetText(ChildComponent<engine::Text>(root, UiPaths::kReviveCause),
            LanguageMgr::GetText(wreck ? "cannon_destroyed" : "time_up"));
    Show(ChildObject(root, UiPaths::kWatchButton), wreck && LastSeconds::HasFrozen());
}

void Watch(UiController& ui) {
    if (WatchingNow() || !LastSeconds::HasFrozen()) return;
    // The countdown would otherwise run on behind the hidden panel; Play starts a new one when it
    // finishes.
    if (ui.reliveCd.isRunning()) ui.StopCoroutine(ui.reliveCd);
    ui.StartCoroutine("WreckWatch", Play(ui, LastSeconds::Frozen()));
}

bool Watching() { return WatchingNow(); }

}  // namespace WreckWatch
