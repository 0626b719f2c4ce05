/*
 * Chooses a trailer, prepares it in the video player and reports plays and taps. Play counts down
 * the skipped home screens, picks a cached file or a built-in clip, stores its link, title and
 * package for OnClick, dresses the frame through ChangeUi and starts the preparation. The video
 * becomes visible only in OnPrepareCompleted, unless StopPlay came first. Counters and list
 * positions sit in shared state outside the component, so a new scene's frame continues where the
 * last one ended.
 */
#include "game/promo/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/Md5.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/promo/ClickHelper.h"
#include "game/promo/GameCenterAndroidUtil.h"
#include "game/promo/VideoManager.h"

namespace GameCenter {
namespace {

// The rotations and the skip counter live for the process (reset with the engine in tests).
struct Rotation {
    int _playCount = 0;
    int _currentCacheVideoIndex = 0;
    int _currentLocalVideoIndex = 0;
    int _currentUiIndex = 0;
    int _leftCountToChangeUi = 0;
    // Starting at 1 makes the first Play a skipped one: 1 becomes 0 and nothing plays, then 0
    // becomes -1 and the second call plays.
    int _leftIntervalTimes = 1;
    engine::Ref<PlayerController> instance;
};

Rotation& R() { return engine::StateResetWithEngine<Rotation>(); }

// The next position of a rotation over `count` entries.
int Take(int& position, size_t count) {
    // The position only grows and is reduced on reading, so it stays in range when the list
    // changes length: position 5 over 3 entries gives 2, over 2 entries gives 1. The count must
    // not be zero; callers test for an empty list first.
    const int i = position % static_cast<int>(count);
    ++position;
    return i;
}

}  // namespace

PlayerController* PlayerController::Instance() { return R().instance.get(); }

namespace {
engine::GameObject* ParentOf(PlayerController& p) {
    // A frame at the root of the scene has no parent, and the callers then leave visibility alone.
    engine::Transform* parent = p.transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}
}  // namespace

void PlayerController::PlayOnHomeScreen() {
    PlayerController* p = Instance();
    if (!p) return;
    p->Play();
    if (engine::GameObject* parent = ParentOf(*p)) parent->SetActive(true);
}

void PlayerController::StopForBattle() {
    PlayerController* p = Instance();
    if (!p) return;
    p->StopPlay();
    if (engine::GameObject* parent = ParentOf(*p)) parent->SetActive(false);
}
int PlayerController::playCount() { return R()._playCount; }

void PlayerController::Awake() {
    // The first frame to wake keeps the role of Instance; a later one still sets itself up but
    // does not replace it. OnDestroy therefore clears the reference only when it points to the
    // frame being destroyed.
    if (!R().instance) R().instance = this;
    _player = GetComponent<engine::VideoPlayer>();
    _videoFrameButton = GetComponent<engine::Button>();
    if (_videoFrameButton)
        _videoFrameButton->onClick.AddListener(engine::Ref<engine::Object>(this),
                                               [this] { OnClick(); });
    if (_player) {
        _player->prepareCompleted = [this](engine::VideoPlayer* p) { OnPrepareCompleted(p); };
        if (VideoContent)
            if (auto* image = VideoContent->GetComponent<engine::RawImage>())
                image->texture = _player->texture();
    }
    if (!UiFrames.empty()) _currentUi = UiFrames.front();
    if (VideoContent) VideoContent->SetActive(false);
    SetFrameButton(false);
}

void PlayerController::OnDestroy() {
    if (R().instance.get() == this) R().instance = nullptr;
}

engine::GameObject* PlayerController::currentUi() const { return _currentUi.get(); }

void PlayerController::SetFrameButton(bool on) {
    if (!_videoFrameButton) return;
    _videoFrameButton->setInteractable(on);
    if (auto* image = _videoFrameButton->GetComponent<engine::Image>()) image->raycastTarget = on;
}

void PlayerController::Play() {
    Rotation& r = R();
    VideoManager::GetVideo();
    --r._leftIntervalTimes;
    // The count is taken down before the test, also while videos are disabled. An interval of 2
    // gives two skipped calls (1, 0) and a play at -1; an interval of 0 plays on each call. The
    // exits further down that find no usable video leave the count negative, so the next call
    // tries again without waiting out an interval.
    if (r._leftIntervalTimes >= 0 || !VideoManager::GetEnable()) {
        SetFrameButton(false);
        return;
    }
    ++r._playCount;
    _videoClickedClickName.clear();
    _playVideoClickName.clear();
    _packageName.clear();

    const OrderedMap& cached = VideoManager::VideoPath();
    const std::vector<VideoMessage>& local = VideoManager::VideoMessages();
    if (!cached.empty()) {
        const auto& [key, path] =
            cached.at(static_cast<size_t>(Take(r._currentCacheVideoIndex, cached.size())));
        // A file replaced or damaged since it was downloaded is dropped and fetched again.
        if (engine::net::Md5FileHex(path).value_or("") != key) {
            // The key may refer to the map's own entry, so FileLost gets a copy that stays valid
            // whatever happens to that entry.
            const std::string lost = key;
            StopPlay();
            VideoManager::FileLost(lost);
            return;
        }
        _playVideoClickName = "gc_20002";
        _videoClickedClickName = "gc_20005";
        // The package, link and title maps share the video's key; a missing entry gives an empty
        // string.
        const auto text = [&](const OrderedMap& m) {
            const std::string* v = m.Find(key);
            return v ? *v : std::string();
        };
        _packageName = text(VideoManager::packages());
        _link = text(VideoManager::links());
        _title = text(VideoManager::titles());
        if (_player) {
            _player->Stop();
            _player->source = engine::VideoSource::Url;
            _player->url = path;
        }
    } else if (!local.empty()) {
        const VideoMessage& m =
            local[static_cast<size_t>(Take(r._currentLocalVideoIndex, local.size()))];
        _playVideoClickName = "gc_20003";
        _videoClickedClickName = "gc_20006";
        _link = m.gpLink;
        _title = m.title;
        _packageName = m.packageName;
        if (_player) {
            _player->Stop();
            _player->source = engine::VideoSource::VideoClip;
            _player->clip = m.video;
        }
    } else {
        StopPlay();
        return;
    }

    SetFrameButton(true);
    ChangeUi();
    // Must be cleared before Prepare, or OnPrepareCompleted would ignore the video just requested.
    _stopVideoCalled = false;
    if (_player) _player->Prepare();

    ClickHelper::LogEvent("gc_20001", _title, _packageName, VideoManager::Label(), std::nullopt,
                          VideoManager::GetInstalledPackages());
    ClickHelper::LogEvent(_playVideoClickName, _title, _packageName);
    // The interval restarts only here, after a trailer was really chosen.
    r._leftIntervalTimes = VideoManager::PlayerIntervalTimes();
}

void PlayerController::ChangeUi() {
    Rotation& r = R();
    // With PlayCountToChangeUi at 2 the count runs 0 to -1 (change, back to 2), 1 (keep), 0
    // (change): designs change at plays 1, 3 and 5. The title is still written on each play, since
    // the trailer changes even when the design stays.
    if (--r._leftCountToChangeUi <= 0) {
        r._leftCountToChangeUi = PlayCountToChangeUi;
        for (const auto& frame : UiFrames)
            if (frame) frame->SetActive(false);
        if (!UiFrames.empty())
            _currentUi = UiFrames[static_cast<size_t>(Take(r._currentUiIndex, UiFrames.size()))];
    }
    engine::GameObject* ui = _currentUi.get();
    if (!ui) return;
    ui->SetActive(true);
    _animator = ui->GetComponentInChildren<engine::Animator>(true);
    if (_animator) _animator->SetEnabled(true);
    if (engine::Transform* title = ui->transform()->Find("Title"))
        if (auto* text = title->gameObject()->GetComponent<engine::Text>()) text->text = _title;
}

void PlayerController::OnPrepareCompleted(engine::VideoPlayer* player) {
    // Preparation can end after StopPlay was called; without this test the video would start
    // during a battle.
    if (_stopVideoCalled || !player) return;
    player->Play();
    if (VideoContent) VideoContent->SetActive(true);
}

void PlayerController::StopPlay() {
    // Set first, so a preparation that completes from here on does not show the video again.
    _stopVideoCalled = true;
    if (VideoContent) VideoContent->SetActive(false);
    if (_animator) _animator->SetEnabled(false);
    if (_player) _player->Stop();
    SetFrameButton(false);
}

void PlayerController::OnClick() {
    if (!_videoClickedClickName.empty())
        ClickHelper::LogEvent(_videoClickedClickName, _title, _packageName);
    const int result = GameCenterAndroidUtil::OpenUrl(_link);
    ClickHelper::LogEvent("gc_20004", _title, _packageName, VideoManager::Label(),
                          std::to_string(result));
    ClickHelper::RecordClickTime(_packageName, 1);
}

}  // namespace GameCenter
