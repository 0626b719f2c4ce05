#include "app/ReplayPlayback.h"

#include <fmt/format.h>

#include "app/bot/AutoplayRun.h"
#include "app/bot/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/battle/BattleInput.h"
#include "game/battle/BattleRun.h"
#include "game/battle/BattleView.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/AccessPrefs.h"
#include "game/replay/BattleRecorder.h"

namespace gapshot {
namespace {

using Script::Data::DataManager;

// Game time the home screen may take to come up, and a rewarded video to be ready again.
constexpr int kStartupFrames = 60 * 60;
constexpr int kVideoFrames = 60 * 60;
// A battle that runs this long past its recorded end no longer matches.
constexpr int kGraceFrames = 60;

// Equips `weapon` in `slot` (0: none) at its level; unlocked items of a type share one level.
void Equip(int& slot, int type, const replay::Weapon& weapon) {
    auto& data = DataManager::Instance();
    slot = weapon.id;
    if (weapon.id <= 0) return;
    for (auto& [id, item] : data.itemsDict)
        if (item.itemType == type && (item.itemLevel > 0 || id == weapon.id))
            item.itemLevel = weapon.level;
}

}  // namespace

ReplayPlayback::ReplayPlayback(replay::Recording recording) : recording_(std::move(recording)) {
    hook_ = engine::Engine::Get().AddHook(engine::Phase::Input, [this] { OnInput(); });
}

ReplayPlayback::~ReplayPlayback() {
    engine::Engine::Get().RemoveHook(hook_);
    BattleInput::SetClosed(false);
}

void ReplayPlayback::PrepareProfile() {
    auto& data = DataManager::Instance();
    auto& user = data.User();
    const replay::Recording& r = recording_;
    bot::MarkReached(r.level);
    user.chapter = r.chapter;
    user.guideStep = r.guideStep;
    user.diamaond = r.diamonds;
    AccessPrefs::Set(AccessPrefs::Option::HoldFree, r.holdFree);
    Equip(user.gunNowId, 1, r.gun);
    Equip(user.pet1NowId, 2, r.drone1);
    Equip(user.pet2NowId, 3, r.drone2);
    data.UpdateUser();
    GameAllManager* battle = GameAllManager::Current();
    if (!battle) {
        failure_ = "the game scene has no battle";
        return;
    }
    battle->gameLevel = r.level;
    BattleRun::SetNextSeed(r.seed);
    battle->ResetScene();
    battle->ResetGame();
    if (BattleView* ui = battle->uiManager.get()) ui->initUI();
}

void ReplayPlayback::InjectFrame(int frame) {
    const auto& inputs = recording_.inputs;
    for (; next_ < inputs.size() && inputs[next_].frame <= frame; ++next_)
        BattleInput::Inject({inputs[next_].command, inputs[next_].path});
}

// Runs in the input phase of every frame, after the seam has taken this frame's commands: what
// it injects takes effect in the next frame.
void ReplayPlayback::OnInput() {
    if (done()) return;
    ++waited_;
    auto advance = [this](Stage stage) {
        stage_ = stage;
        waited_ = 0;
    };
    GameAllManager* battle = GameAllManager::Current();
    switch (stage_) {
        case Stage::Startup:
            if (bot::AtHome())
                advance(Stage::Settle);
            else if (waited_ > kStartupFrames)
                failure_ = "the game scene did not reach its home screen";
            return;
        case Stage::Settle:  // the scene's first frame builds the level
            advance(Stage::Ready);
            return;
        case Stage::Ready:
            // A battle that started with a video ready starts so again (a revive may need it).
            if (recording_.videoReady && !(battle && battle->RewardVideoIsReady()) &&
                waited_ < kVideoFrames)
                return;
            if (!bot::AtHome()) return;
            PrepareProfile();
            builtFrame_ = engine::Time::frameCount();
            advance(Stage::Home);
            [[fallthrough]];
        case Stage::Home:
            // The battle starts as many frames after the level's build as it did: a tower still
            // rising then stands as high as it stood.
            if (engine::Time::frameCount() + 1 < builtFrame_ + recording_.homeFrames) return;
            BattleInput::SetClosed(true);
            firstFrame_ = engine::Time::frameCount() + 1;
            InjectFrame(0);
            advance(Stage::Playing);
            return;
        case Stage::Playing: {
            if (const auto& finished = replay::BattleRecorder::LastFinished()) {
                played_ = *finished;
                advance(Stage::Done);
                return;
            }
            const int frame = engine::Time::frameCount() + 1 - firstFrame_;
            if (frame > recording_.outcome.frames + kGraceFrames) {
                if (const replay::Recording* sofar = replay::BattleRecorder::Current())
                    played_ = *sofar;
                failure_ = fmt::format("the battle had not ended {} frames after its recorded end",
                                       kGraceFrames);
                return;
            }
            InjectFrame(frame);
            return;
        }
        case Stage::Done:
            return;
    }
}

}  // namespace gapshot
