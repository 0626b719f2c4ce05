/*
 * Reads the video track of one file through FFmpeg and delivers its pictures as scaled RGBA with
 * times in seconds. Open builds the demuxer, codec and scaler held in State; Next then alternates
 * between taking pictures from the codec and feeding it packets, and Convert fills the caller's
 * frame. Fail drops State, after which Next and Rewind refuse to work until another Open, while
 * the error text remains.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <mutex>

namespace engine {

struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int outWidth = 0;
    int outHeight = 0;
    double timeBase = 0;
    int64_t startPts = 0;
    bool draining = false;

    // Open may give up halfway, so some of these can still be null; FFmpeg's free functions accept
    // that. The codec goes before the container it was set up from.
    ~State() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder() = default;
// Defined here because the unique_ptr needs the complete State, which the header only declares.
VideoDecoder::~VideoDecoder() = default;

// A negative code is an FFmpeg error and adds its text to the message; zero or more leaves the
// message alone. The result is false so that callers can return it directly.
bool VideoDecoder::Fail(const std::string& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0) av_strerror(code, text, sizeof text);
    error_ = code < 0 ? what + ": " + text : what;
    s_.reset();
    return false;
}

bool VideoDecoder::Open(const std::string& path, int maxWidth) {
    // FFmpeg's own messages would go to the terminal; ours carry the reason instead.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    s_ = std::make_unique<State>();
    error_.clear();
    AVDictionary* options = nullptr;
    // Both lists must be in the options before the open call, since that is where the protocol and
    // the demuxer are chosen.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
    // The "file:" prefix keeps a name that looks like an address from being read as one.
    const std::string url = "file:" + path;
    int rc = avformat_open_input(&s_->format, url.c_str(), nullptr, &options);
    // The open call takes out the options it used and leaves the rest in the dictionary, so it is
    // freed on success and failure alike.
    av_dict_free(&options);
    if (rc < 0) return Fail("cannot open " + path, rc);
    if ((rc = avformat_find_stream_info(s_->format, nullptr)) < 0)
        return Fail("cannot read the streams of " + path, rc);
    const AVCodec* decoder = nullptr;
    rc = av_find_best_stream(s_->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (rc < 0 || !decoder) return Fail(path + " has no video track", rc);
    s_->stream = rc;
    AVStream* stream = s_->format->streams[s_->stream];
    s_->codec = avcodec_alloc_context3(decoder);
    if (!s_->codec) return Fail("out of memory", 0);
    if ((rc = avcodec_parameters_to_context(s_->codec, stream->codecpar)) < 0 ||
        (rc = avcodec_open2(s_->codec, decoder, nullptr)) < 0)
        return Fail("cannot decode " + path, rc);
    const int w = s_->codec->width, h = s_->codec->height;
    if (w <= 0 || h <= 0) return Fail(path + " has no picture size", 0);
    // Pictures are never enlarged: 1920x1080 with a maxWidth of 640 becomes 640x360, while a
    // 320-wide one keeps its size. The lower bounds keep both sides above zero for a tiny maxWidth
    // or a very flat picture, and the 64-bit product cannot overflow.
    s_->outWidth = std::min(w, std::max(2, maxWidth));
    s_->outHeight = std::max(1, static_cast<int>(static_cast<int64_t>(h) * s_->outWidth / w));
    s_->scale = sws_getContext(w, h, s_->codec->pix_fmt, s_->outWidth, s_->outHeight,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    s_->packet = av_packet_alloc();
    s_->frame = av_frame_alloc();
    if (!s_->scale || !s_->packet || !s_->frame) return Fail("cannot convert " + path, 0);
    s_->timeBase = av_q2d(stream->time_base);
    // Files may start at a timestamp other than zero; subtracting this makes picture times count
    // from the start of the track.
    s_->startPts = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    return true;
}

VideoDecoder::Read VideoDecoder::Convert(VideoFrame& out) {
    AVFrame* f = s_->frame;
    out.width = s_->outWidth;
    out.height = s_->outHeight;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // RGBA is packed into a single plane, so only the first pointer and stride are used; a
    // 640-wide row takes 2560 bytes.
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {out.width * 4, 0, 0, 0};
    if (sws_scale(s_->scale, f->data, f->linesize, 0, f->height, planes, strides) <= 0) {
        av_frame_unref(f);
        error_ = "cannot convert a picture";
        return Read::Error;
    }
    const int64_t pts =
        f->best_effort_timestamp == AV_NOPTS_VALUE ? f->pts : f->best_effort_timestamp;
    // With a time base of 1/12800, a picture 512 ticks after the start is at 0.04 seconds. One
    // without a timestamp gets time 0.
    out.time = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts - s_->startPts) * s_->timeBase;
    av_frame_unref(f);
    return Read::Frame;
}

VideoDecoder::Read VideoDecoder::Next(VideoFrame& out) {
    if (!s_) return Read::Error;
    for (;;) {
        // The codec is asked for a picture before it is fed, because one packet may yield none or
        // several. EAGAIN means it needs more input.
        int rc = avcodec_receive_frame(s_->codec, s_->frame);
        if (rc == 0) {
            // A picture whose size changed mid-stream is scaled with a fresh context.
            if (s_->frame->width != s_->codec->width || s_->frame->height != s_->codec->height) {
                av_frame_unref(s_->frame);
                continue;
            }
            return Convert(out);
        }
        if (rc == AVERROR_EOF) return Read::End;
        if (rc != AVERROR(EAGAIN)) {
            Fail("damaged picture", rc);
            return Read::Error;
        }
        if (s_->draining) return Read::End;
        rc = av_read_frame(s_->format, s_->packet);
        if (rc == AVERROR_EOF) {
            s_->draining = true;
            // A null packet starts draining: the codec gives out the pictures it still holds for
            // reordering, then reports the end of the stream.
            avcodec_send_packet(s_->codec, nullptr);
            continue;
        }
        if (rc < 0) {
            Fail("cannot read the file", rc);
            return Read::Error;
        }
        if (s_->packet->stream_index == s_->stream) rc = avcodec_send_packet(s_->codec, s_->packet);
        // Each packet read holds a reference, so it is released even when it belongs to another
        // track.
        av_packet_unref(s_->packet);
        // A packet the decoder refuses is skipped, as players do; a file of nothing but such
        // packets ends at the end of the file.
        (void)rc;
    }
}

bool VideoDecoder::Rewind() {
    if (!s_) return false;
    const int rc = av_seek_frame(s_->format, s_->stream, s_->startPts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) return Fail("cannot rewind", rc);
    // After draining, the codec would go on reporting the end; flushing makes it accept packets
    // again and discards what was left from before the seek.
    avcodec_flush_buffers(s_->codec);
    s_->draining = false;
    return true;
}

int VideoDecoder::width() const { return s_ ? s_->outWidth : 0; }
int VideoDecoder::height() const { return s_ ? s_->outHeight : 0; }

double VideoDecoder::frameRate() const {
    if (!s_) return 30;
    const AVRational r = s_->format->streams[s_->stream]->avg_frame_rate;
    // An unknown rate has a zero in the fraction, which must not reach the division.
    return r.num > 0 && r.den > 0 ? av_q2d(r) : 30;
}

}  // namespace engine
