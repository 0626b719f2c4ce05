#pragma once
// Web requests over HTTP(S): form posts, GETs into memory and downloads streamed to a file.
//
//   auto req = engine::net::WebRequest::Post(url, form);
//   co_await req->SendWebRequest();           // inside a routine; or req->OnComplete(fn)
//   if (req->result() == WebResult::Success) Use(req->text());
//
// Contract:
// - Send never blocks: transfers run on libcurl's multi interface, polled once per frame in the
//   engine's input phase. Completion (callback, isDone) is delivered there, on the main thread,
//   never inside Send.
// - Every request has a time-out and a size limit (WebLimits); at most a few redirects are
//   followed, and only http and https are spoken, also after a redirect.
// - With internet reachability switched off (Application) a request fails with a connection
//   error at the next poll, before any byte is sent.
// - A download writes into a temporary file beside its destination and takes the destination's
//   name only after the whole body arrived, the status was 2xx and, when an MD5 was given, the
//   file's MD5 equals it. Otherwise the temporary file is removed and whatever file had the name
//   before stays untouched. An abort (Abort, engine reset, exit) also removes it.
// - The client keeps a request alive while it is in flight; dropping the caller's pointer does
//   not cancel it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/Md5.h"
#include "engine/net/WebForm.h"
#include "engine/routine/Waits.h"

namespace engine::net {

struct WebLimits {
    double timeoutSeconds = 15;  // the whole transfer, a slow trickle included
    double connectTimeoutSeconds = 5;
    int64_t maxBytes = 4 << 20;  // of the response body
    int maxRedirects = 3;

    // Text answers and pictures ("net.timeoutSeconds", "net.maxResponseBytes" in the settings).
    static WebLimits ForText();
    // Files ("net.downloadTimeoutSeconds", "net.maxDownloadBytes").
    static WebLimits ForDownload();
};

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    using Ptr = std::shared_ptr<WebRequest>;
    using Callback = std::function<void(WebRequest&)>;
    enum class Kind { Get, Post, Download };

    static Ptr Get(std::string url);
    static Ptr Post(std::string url, const WebForm& form);
    // `expectedMd5` empty: any complete 2xx body is kept.
    static Ptr Download(std::string url, std::string filePath, std::string expectedMd5 = "");
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Before Send.
    void SetLimits(const WebLimits& limits) { limits_ = limits; }
    void OnComplete(Callback fn) { onComplete_ = std::move(fn); }

    // Starts the transfer; a second call does nothing.
    void Send();
    // Send, and a wait that resumes the routine once the request is done.
    WaitFor SendWebRequest();
    // Stops the transfer: done with a connection error "Request aborted"; a download's temporary
    // file is removed. Nothing happens once the request is done.
    void Abort();

    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    // The HTTP status of the last response (0 when none arrived).
    long responseCode() const { return responseCode_; }
    // Why the request failed ("" on success).
    const std::string& error() const { return error_; }
    // The body of a Get or Post.
    const std::string& text() const { return body_; }
    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    // Downloads: the destination, the expected and the received MD5.
    const std::string& filePath() const { return filePath_; }
    const std::string& expectedMd5() const { return expectedMd5_; }
    const std::string& receivedMd5() const { return receivedMd5_; }
    int64_t bytesReceived() const { return received_; }

  private:
    friend class WebClient;
    WebRequest(Kind kind, std::string url);

    // Called by the client.
    size_t Write(const char* data, size_t size);
    bool OpenTemp();
    void Finish(WebResult result, std::string error);
    void DiscardTemp();

    Kind kind_;
    std::string url_;
    std::string postBody_;
    std::string filePath_, tempPath_, expectedMd5_, receivedMd5_;
    WebLimits limits_;
    Callback onComplete_;
    bool sent_ = false;
    bool overLimit_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    int64_t received_ = 0;
    FILE* temp_ = nullptr;
    Md5Stream md5_;
    void* easy_ = nullptr;  // the CURL handle while in flight
    char curlError_[256] = {};
};

}  // namespace engine::net
