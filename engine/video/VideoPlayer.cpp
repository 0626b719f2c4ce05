/*
 * Drives a VideoStream from the component's Update and moves its pictures into one lasting
 * texture. Prepare creates the stream, Update polls it until the first picture is ready, and only
 * then can clock_ advance and ShowDue ask for later pictures. A Play that comes earlier is
 * remembered in playWanted_. Failure, disabling and destruction all go through Stop, which drops
 * the stream.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/video/VideoStream.h"

namespace engine {

VideoPlayer::VideoPlayer()
    : texture_(std::make_shared<Texture2D>()), frame_(std::make_unique<VideoFrame>()) {}

// A copy plays on its own: settings are copied, the running stream and the texture are not.
VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : ComponentOf(o),
      source(o.source),
      clip(o.clip),
      url(o.url),
      isLooping(o.isLooping),
      playOnAwake(o.playOnAwake),
      maxWidth(o.maxWidth),
      texture_(std::make_shared<Texture2D>()),
      frame_(std::make_unique<VideoFrame>()) {}

// VideoStream and VideoFrame are only declared in the header, so their unique_ptrs must be
// destroyed here, where both types are complete.
VideoPlayer::~VideoPlayer() = default;

std::string VideoPlayer::SourcePath() const {
    if (source == VideoSource::Url) return url;
    return clip ? clip->path : std::string();
}

void VideoPlayer::Fail(const std::string& message) {
    // Stopping comes first, so the handler finds the player idle and can start it again.
    Stop();
    Debug::LogError("VideoPlayer: " + message);
    if (errorReceived) errorReceived(this, message);
}

void VideoPlayer::Prepare() {
    // An existing stream makes this a no-op, so a changed source, url or maxWidth takes effect
    // only after Stop.
    if (stream_) return;
    const std::string path = SourcePath();
    if (path.empty()) {
        Fail(source == VideoSource::Url ? "no file to play" : "no clip to play");
        return;
    }
    prepared_ = false;
    framesShown_ = 0;
    clock_ = 0;
    stream_ = std::make_unique<VideoStream>(path, isLooping, maxWidth);
}

void VideoPlayer::Play() {
    playWanted_ = true;
    if (!stream_) Prepare();
    if (prepared_) playing_ = true;
}

void VideoPlayer::Stop() {
    stream_.reset();
    prepared_ = playing_ = playWanted_ = false;
    clock_ = 0;
}

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

// Puts the newest picture due at the clock into the texture.
bool VideoPlayer::ShowDue() {
    if (!stream_->TakeDue(clock_, *frame_)) return false;
    Texture2D& t = *texture_;
    t.width = frame_->width;
    t.height = frame_->height;
    // The swap leaves the texture's previous pixels in frame_, and the next TakeDue passes them
    // back to the stream for reuse.
    std::swap(t.rgba, frame_->rgba);
    ++t.revision;
    ++framesShown_;
    return true;
}

void VideoPlayer::Update() {
    if (!stream_) return;
    if (!prepared_) {
        const VideoStream::State state = stream_->state();
        if (state == VideoStream::State::Failed) {
            // error() returns a copy, so the message outlives the stream that Stop destroys.
            Fail(stream_->error());
            return;
        }
        if (state != VideoStream::State::Ready) return;
        prepared_ = true;
        // The clock is still 0 here and starts moving with the next Update.
        ShowDue();
        if (playWanted_) playing_ = true;
        if (prepareCompleted) prepareCompleted(this);
        // The handler may have stopped or destroyed what it was told about.
        return;
    }
    if (!playing_) return;
    clock_ += Time::unscaledDeltaTime();
    ShowDue();
    if (stream_->finished()) playing_ = false;
}

void VideoPlayer::OnDisable() { Stop(); }
void VideoPlayer::OnDestroy() { Stop(); }

}  // namespace engine
