#pragma once
// Plays a built-in clip or a video file into a texture that an interface element (a RawImage)
// shows. Decoding runs on a thread of its own; everything the game sees (prepared, errors, new
// pictures) happens on the main thread in Update, so the player must sit on an active object.
// Without a window the player runs the same way: the texture's pixels change and framesShown()
// counts the pictures. There is no sound: trailers on the home screen play muted.
//
//   Prepare()  opens the source and decodes ahead; prepareCompleted fires (main thread) once the
//              first picture is in the texture.
//   Play()     starts playback, preparing first when needed; the clock is real time.
//   Stop()     stops decoding and forgets the position; the next Play prepares again.
// Disabling the component or deactivating its object stops it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoClip.h"

namespace engine {

class VideoStream;
struct VideoFrame;

enum class VideoSource { VideoClip, Url };

class VideoPlayer : public ComponentOf<VideoPlayer> {
  public:
    VideoSource source = VideoSource::VideoClip;
    std::shared_ptr<VideoClip> clip;
    std::string url;  // a local file, for VideoSource::Url
    bool isLooping = true;
    bool playOnAwake = false;
    int maxWidth = 640;  // wider pictures are scaled down to this many pixels

    std::function<void(VideoPlayer*)> prepareCompleted;
    std::function<void(VideoPlayer*, const std::string&)> errorReceived;

    VideoPlayer();
    VideoPlayer(const VideoPlayer& o);
    ~VideoPlayer() override;

    void Prepare();
    void Play();
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    // Seconds played since Play.
    double time() const { return clock_; }
    // Pictures put into the texture since the last Prepare.
    int64_t framesShown() const { return framesShown_; }
    // The picture being shown; the same texture for the player's life.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::string SourcePath() const;
    void Fail(const std::string& message);
    bool ShowDue();

    std::shared_ptr<Texture2D> texture_;
    std::unique_ptr<VideoStream> stream_;
    std::unique_ptr<VideoFrame> frame_;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWanted_ = false;
    double clock_ = 0;
    int64_t framesShown_ = 0;
};

}  // namespace engine
