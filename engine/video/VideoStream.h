#pragma once
// A video file decoded ahead on a thread of its own into a few pictures waiting to be shown.
// The main thread takes the picture due at its playback time; the decode thread sleeps while
// the queue is full. Destroying the stream stops and joins the thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoStream {
  public:
    enum class State { Opening, Ready, Failed };

    // Starts decoding `path` at once. A looping stream starts over at the end, its times going
    // on from where the last pass ended.
    VideoStream(std::string path, bool loop, int maxWidth);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Ready once the first picture is decoded; Failed (with error()) when the file could not be
    // opened or decoding broke down before any picture.
    State state() const;
    std::string error() const;
    // Swaps the newest picture due at `time` (seconds) into `out` and returns true; false when
    // no new picture is due yet. `out`'s old pixels are kept for reuse.
    bool TakeDue(double time, VideoFrame& out);
    // True once a stream that does not loop has shown every picture (or broke down after some).
    bool finished() const;

  private:
    void Run(std::string path, int maxWidth);
    bool Push(VideoFrame& frame);

    static constexpr size_t kQueued = 3;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VideoFrame> queue_;
    std::vector<std::vector<uint8_t>> spare_;  // pixel buffers handed back for reuse
    State state_ = State::Opening;
    std::string error_;
    bool loop_;
    bool stop_ = false;
    bool decoded_ = false;  // the decode thread ended
    std::thread thread_;
};

}  // namespace engine
