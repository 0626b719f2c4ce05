#pragma once
// One video file read through FFmpeg's libraries, frame by frame, as RGBA pictures. Only the
// video track is read: trailers on the home screen play without sound. Not thread-safe: one
// thread drives one decoder (the player's decode thread).
//
// Only local files in an MP4/QuickTime container are opened, and FFmpeg may not follow any
// reference inside the file to another file or to the network: a trailer is a downloaded file,
// and a crafted one must not make the decoder read anything else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoFrame {
    int width = 0;
    int height = 0;
    double time = 0;            // seconds from the start of the file
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
};

class VideoDecoder {
  public:
    enum class Read { Frame, End, Error };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens `path`; pictures wider than `maxWidth` are scaled down to it (aspect kept). False
    // with error() set when the file cannot be read as a video.
    bool Open(const std::string& path, int maxWidth = 640);
    // The next picture in display order, End after the last one, Error on a damaged stream.
    Read Next(VideoFrame& frame);
    // Back to the first picture (for looping).
    bool Rewind();

    const std::string& error() const { return error_; }
    int width() const;
    int height() const;
    // Frames per second as the file declares them (30 when it does not).
    double frameRate() const;

  private:
    struct State;
    bool Fail(const std::string& what, int code);
    Read Convert(VideoFrame& frame);

    std::unique_ptr<State> s_;
    std::string error_;
};

}  // namespace engine
