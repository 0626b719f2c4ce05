#pragma once
// The home screen's promotion video frame. The interface controller calls Play each time the
// home screen shows and StopPlay when a battle starts; a trailer plays only every so many home
// screens (the library's PlayerIntervalTimes), downloaded trailers before built-in ones, each
// in turn. The frame cycles through its designs (UiFrames, each with an animator and a "Title"
// text), changing every PlayCountToChangeUi plays. A tap opens the promoted game's store page.
//
// Scene: the component sits on the frame's object with a VideoPlayer and a Button (the frame's
// own); VideoContent holds the RawImage that shows the video, hidden until a video is prepared.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class VideoPlayer;
}  // namespace engine

namespace GameCenter {

class PlayerController : public engine::ComponentOf<PlayerController> {
  public:
    engine::Ref<engine::GameObject> VideoContent;
    std::vector<engine::Ref<engine::GameObject>> UiFrames;
    int PlayCountToChangeUi = 2;

    // The frame of the home screen, or null when the scene has none.
    static PlayerController* Instance();
    // For the interface controller: Play and show the player's parent when the home screen
    // shows; StopPlay and hide it when a battle starts. Nothing without a frame.
    static void PlayOnHomeScreen();
    static void StopForBattle();

    void Play();
    void StopPlay();
    void OnClick();
    void OnPrepareCompleted(engine::VideoPlayer* player);

    void Awake() override;
    void OnDestroy() override;

    // What is playing, for tests and the bot: the title and package of the current trailer.
    const std::string& title() const { return _title; }
    const std::string& packageName() const { return _packageName; }
    engine::GameObject* currentUi() const;
    static int playCount();

  private:
    void SetFrameButton(bool on);
    void ChangeUi();

    engine::Ref<engine::VideoPlayer> _player;
    engine::Ref<engine::Button> _videoFrameButton;
    engine::Ref<engine::GameObject> _currentUi;
    engine::Ref<engine::Animator> _animator;
    bool _stopVideoCalled = false;
    std::string _link, _title, _packageName, _videoClickedClickName, _playVideoClickName;
};

}  // namespace GameCenter
