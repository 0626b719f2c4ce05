/*
 * Carries one web request from creation to its single outcome. A factory fills it in, Send hands
 * it to the client, the client passes body bytes to Write and then calls Finish. Text bodies
 * collect in memory, while downloads go to a temporary file and are hashed on the way. Finish
 * checks and renames that file, stores the result and then runs the callback; its guard on isDone
 * makes the first outcome the lasting one.
 */
#include "engine/net/WebRequest.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/WebClient.h"

namespace engine::net {

namespace fs = std::filesystem;

WebLimits WebLimits::ForText() {
    WebLimits l;
    l.timeoutSeconds = Settings::GetDouble("net.timeoutSeconds", l.timeoutSeconds);
    // The limit passes through a double, which holds whole numbers exactly up to 2^53, far above
    // the 4 MiB default.
    l.maxBytes = static_cast<int64_t>(
        Settings::GetDouble("net.maxResponseBytes", static_cast<double>(l.maxBytes)));
    return l;
}

WebLimits WebLimits::ForDownload() {
    WebLimits l;
    l.timeoutSeconds = Settings::GetDouble("net.downloadTimeoutSeconds", 300);
    // 256 << 20 is 268,435,456 bytes, which still fits an int.
    l.maxBytes = static_cast<int64_t>(Settings::GetDouble("net.maxDownloadBytes", 256 << 20));
    return l;
}

WebRequest::WebRequest(Kind kind, std::string url)
    : kind_(kind),
      url_(std::move(url)),
      limits_(kind == Kind::Download ? WebLimits::ForDownload() : WebLimits::ForText()) {}

// Covers a download dropped before Finish could clean up.
WebRequest::~WebRequest() { DiscardTemp(); }

WebRequest::Ptr WebRequest::Get(std::string url) {
    // The private constructor rules out make_shared. The object must be owned by a shared_ptr from
    // the start, because Send calls shared_from_this.
    return Ptr(new WebRequest(Kind::Get, std::move(url)));
}

WebRequest::Ptr WebRequest::Post(std::string url, const WebForm& form) {
    Ptr r(new WebRequest(Kind::Post, std::move(url)));
    r->postBody_ = form.Encoded();
    return r;
}

WebRequest::Ptr WebRequest::Download(std::string url, std::string filePath,
                                     std::string expectedMd5) {
    Ptr r(new WebRequest(Kind::Download, std::move(url)));
    r->filePath_ = std::move(filePath);
    r->expectedMd5_ = std::move(expectedMd5);
    return r;
}

void WebRequest::Send() {
    // sent_ is not reset, so an object serves one transfer; a retry needs a new request.
    if (sent_) return;
    sent_ = true;
    WebClient::Get().Start(shared_from_this());
}

WaitFor WebRequest::SendWebRequest() {
    Send();
    // The captured pointer keeps the request alive for as long as the routine waits on it.
    return WaitFor([self = shared_from_this()] { return self->isDone(); });
}

void WebRequest::Abort() {
    if (isDone()) return;
    // A request still waiting among the client's refusals has no handle. It is finished right
    // here, and the client's later Finish returns at its guard.
    if (easy_) WebClient::Get().Remove(*this);
    Finish(WebResult::ConnectionError, "Request aborted");
}

size_t WebRequest::Write(const char* data, size_t size) {
    // Checked before storing, so a body of exactly maxBytes passes and a chunk that would cross
    // the limit is dropped whole: with 4,190,000 bytes of 4,194,304 received, a chunk of 16,384 is
    // refused.
    if (received_ + static_cast<int64_t>(size) > limits_.maxBytes) {
        overLimit_ = true;
        return 0;  // libcurl stops the transfer with a write error
    }
    received_ += static_cast<int64_t>(size);
    if (kind_ != Kind::Download) {
        body_.append(data, size);
        return size;
    }
    if (!temp_ && !OpenTemp()) return 0;
    // A short write ends the transfer, and Finish then removes the partial file. Hashing comes
    // after the write, so the digest covers bytes the stream accepted.
    if (std::fwrite(data, 1, size, temp_) != size) return 0;
    md5_.Update(data, size);
    return size;
}

bool WebRequest::OpenTemp() {
    static int counter = 0;
    std::error_code ec;
    const fs::path dest(filePath_);
    // A failure to create the directories is not reported separately; it shows when fopen fails
    // below.
    if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
    // The temporary name is ours alone: the destination plus this process and a counter.
    tempPath_ = fmt::format("{}.{}-{}.part", filePath_, static_cast<long>(getpid()), ++counter);
    temp_ = std::fopen(tempPath_.c_str(), "wb");
    // An empty tempPath_ tells DiscardTemp that there is no file to remove.
    if (!temp_) tempPath_.clear();
    return temp_ != nullptr;
}

void WebRequest::DiscardTemp() {
    if (temp_) std::fclose(temp_);
    temp_ = nullptr;
    if (!tempPath_.empty()) {
        std::error_code ec;
        fs::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

void WebRequest::Finish(WebResult result, std::string error) {
    if (isDone()) return;
    if (kind_ == Kind::Download) {
        if (result == WebResult::Success) {
            // An empty body never opened the temporary file.
            if (!temp_ && !OpenTemp()) {
                result = WebResult::DataProcessingError;
                error = "Cannot write " + filePath_;
            }
        }
        if (result == WebResult::Success) {
            receivedMd5_ = md5_.HexDigest();
            // fclose flushes the last buffered bytes, so a full disk may show up only here. temp_
            // is cleared on either outcome because the stream is gone and must not be closed
            // twice.
            const bool closed = std::fclose(temp_) == 0;
            temp_ = nullptr;
            std::error_code ec;
            // The order of these branches matters: the rename sits in the last condition, so the
            // destination is touched only after the close and the digest check have passed.
            if (!closed) {
                result = WebResult::DataProcessingError;
                error = "Cannot write " + filePath_;
            } else if (!expectedMd5_.empty() && receivedMd5_ != expectedMd5_) {
                // The comparison is exact and HexDigest writes lower case, so an expected digest
                // in upper case does not match.
                result = WebResult::DataProcessingError;
                error = fmt::format("MD5 mismatch: expected {}, received {}", expectedMd5_,
                                    receivedMd5_);
            } else if (fs::rename(tempPath_, filePath_, ec); ec) {
                result = WebResult::DataProcessingError;
                error = fmt::format("Cannot move the download to {}: {}", filePath_, ec.message());
            } else {
                // The file now has its final name; DiscardTemp below finds nothing left to remove.
                tempPath_.clear();
            }
        }
        DiscardTemp();
    }
    // Stored before the callback runs, so the callback sees isDone() as true along with the final
    // result and error.
    result_ = result;
    error_ = std::move(error);
    // Moved out first: a callback that holds this request would otherwise keep it alive forever.
    Callback fn = std::move(onComplete_);
    onComplete_ = nullptr;
    if (!fn) return;
    // A callback's standard exception is logged here, so it does not keep the client from settling
    // the other requests of the same poll.
    try {
        fn(*this);
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("Web request callback for {} failed: {}", url_, e.what()));
    }
}

}  // namespace engine::net
