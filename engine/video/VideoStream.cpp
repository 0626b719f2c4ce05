/*
 * Decodes a video on its own thread into a short queue that the owner empties by playback time.
 * Run reads pictures and passes them to Push, which blocks while the queue is full; TakeDue makes
 * room and wakes it. mutex_ guards the queue, the spare buffers, the state and the stop and end
 * flags, while the decoder belongs to Run alone.
 */
#include "engine/video/VideoStream.h"

#include <utility>

namespace engine {

VideoStream::VideoStream(std::string path, bool loop, int maxWidth) : loop_(loop) {
    // Started in the body, once the other members Run uses are initialised.
    thread_ = std::thread(
        [this, path = std::move(path), maxWidth]() mutable { Run(std::move(path), maxWidth); });
}

VideoStream::~VideoStream() {
    {
        // The lock must be released before the join, or a thread waiting in Push could not take it
        // and leave. Run notices stop_ only in Push, so the join may wait for a decode in
        // progress.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

VideoStream::State VideoStream::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string VideoStream::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool VideoStream::finished() const {
    std::lock_guard lock(mutex_);
    return decoded_ && queue_.empty() && state_ != State::Opening;
}

bool VideoStream::TakeDue(double time, VideoFrame& out) {
    bool took = false;
    {
        std::lock_guard lock(mutex_);
        // Late pictures are skipped: with 0.00, 0.04 and 0.08 queued and a time of 0.05, out ends
        // up with 0.04 and 0.08 stays.
        while (!queue_.empty() && queue_.front().time <= time) {
            std::swap(out, queue_.front());
            if (!queue_.front().rgba.empty()) spare_.push_back(std::move(queue_.front().rgba));
            queue_.pop_front();
            took = true;
        }
    }
    if (took) wake_.notify_all();
    return took;
}

// Waits for room in the queue, then queues the picture. False when asked to stop.
bool VideoStream::Push(VideoFrame& frame) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stop_ || queue_.size() < kQueued; });
    if (stop_) return false;
    queue_.push_back(std::move(frame));
    state_ = State::Ready;
    frame = VideoFrame{};
    if (!spare_.empty()) {
        // A returned buffer keeps its capacity, so the next picture of the same size needs no
        // allocation.
        frame.rgba = std::move(spare_.back());
        spare_.pop_back();
    }
    return true;
}

void VideoStream::Run(std::string path, int maxWidth) {
    VideoDecoder decoder;
    const bool opened = decoder.Open(path, maxWidth);
    VideoFrame frame;
    double offset = 0, last = 0;
    bool any = false, anyThisPass = false;
    while (opened) {
        const VideoDecoder::Read r = decoder.Next(frame);
        if (r == VideoDecoder::Read::Frame) {
            last = frame.time + offset;
            frame.time = last;
            any = anyThisPass = true;
            if (!Push(frame)) break;
            continue;
        }
        // A pass that decoded nothing would loop forever on an empty file.
        if (r == VideoDecoder::Read::End && loop_ && anyThisPass && decoder.Rewind()) {
            // Times keep rising across passes: a last picture at 1.96 and 25 frames per second
            // make the next pass start at 2.00.
            offset = last + 1.0 / decoder.frameRate();
            anyThisPass = false;
            continue;
        }
        break;
    }
    std::lock_guard lock(mutex_);
    decoded_ = true;
    // A breakdown after some pictures leaves the state Ready, and finished() turns true once the
    // queue is empty.
    if (!any && !stop_) {
        state_ = State::Failed;
        error_ = decoder.error().empty() ? path + " holds no picture" : decoder.error();
    }
}

}  // namespace engine
