/*
 * Runs the transfers on one libcurl multi handle, driven by a hook in the engine's input phase.
 * Start either attaches an easy handle and records it in active_, or queues the request in
 * refused_. Poll reports the refusals, lets libcurl move bytes into the requests, then settles
 * those that completed. Remove detaches a handle and parks the owning pointer in retired_ until a
 * later Poll, so a request is not destroyed while one of its own methods is still running.
 */
#include "engine/net/WebClient.h"

#include <curl/curl.h>

#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace engine::net {

namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

}  // namespace

// libcurl takes a return value other than the byte count it offered as a write error, so Write can
// stop a transfer by returning 0.
size_t WebClient::OnBody(char* data, size_t size, size_t count, void* user) {
    return static_cast<WebRequest*>(user)->Write(data, size * count);
}

WebClient& WebClient::Get() {
    static WebClient client;
    return client;
}

WebClient::WebClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // The hooks look the client up when they run; calling Get() directly from this constructor
    // would re-enter the initialisation of its static.
    Engine::Get().AddHook(Phase::Input, [] { WebClient::Get().Poll(); });
    OnReset([] { WebClient::Get().AbortAll(); });
}

WebClient::~WebClient() {
    // Easy handles have to leave the multi handle before it is cleaned up.
    AbortAll();
    curl_multi_cleanup(Multi(multi_));
}

// Failures here are queued instead of finished on the spot, so the caller can still attach a
// callback after sending, and the callback does not run inside Send.
void WebClient::Start(const WebRequest::Ptr& req) {
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        refused_.push_back(req);
        return;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        refused_.push_back(req);
        return;
    }
    WebRequest& r = *req;
    const WebLimits& l = r.limits_;
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    // libcurl writes its message into the request's own buffer, so the request must outlive the
    // easy handle; the entry in active_ sees to that.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web's own schemes, also where a redirect points: never file:, ftp: or the like.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(l.maxRedirects));
    // libcurl takes whole milliseconds: 15 seconds becomes 15000.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(l.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(l.connectTimeoutSeconds * 1000));
    // Lets libcurl refuse a body by its announced length; the count in Write covers responses that
    // announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBytes));
    // A proxy from the environment must never stand between the game and this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    if (r.kind_ == WebRequest::Kind::Post) {
        // libcurl keeps this pointer without copying the data, so postBody_ must stay unchanged
        // until the handle is removed. Setting it also makes the request a POST.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.postBody_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(r.postBody_.size()));
    }
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        refused_.push_back(req);
        return;
    }
    // Set only once the multi handle has accepted the transfer: a non-null easy_ means there is
    // something to detach, which Remove and Abort rely on.
    r.easy_ = easy;
    active_[easy] = req;
}

void WebClient::Remove(WebRequest& req) {
    if (!req.easy_) return;
    CURL* easy = static_cast<CURL*>(req.easy_);
    // Detach first, then free: the multi handle must not be left pointing at a freed easy handle.
    curl_multi_remove_handle(Multi(multi_), easy);
    curl_easy_cleanup(easy);
    req.easy_ = nullptr;
    // The caller may be the request itself, held only here: keep it alive until it settled.
    auto it = active_.find(easy);
    if (it == active_.end()) return;
    WebRequest::Ptr keep = std::move(it->second);
    active_.erase(it);
    retired_.push_back(std::move(keep));
}

void WebClient::Poll() {
    retired_.clear();
    // The queue is emptied into a local list before any callback runs. A callback that sends
    // another request may append to refused_, which would invalidate a loop over it; that new
    // entry waits for the next poll.
    std::vector<std::pair<WebRequest::Ptr, std::string>> refused;
    for (auto& r : refused_)
        refused.emplace_back(std::move(r), "Cannot connect to destination host");
    refused_.clear();
    for (auto& [r, why] : refused)
        r->Finish(WebResult::ConnectionError, why);

    if (active_.empty()) return;
    int running = 0;
    polling_ = true;
    // Body bytes reach WebRequest::Write from inside this call; completions are picked up
    // afterwards.
    curl_multi_perform(Multi(multi_), &running);
    polling_ = false;

    struct Done {
        WebRequest::Ptr req;
        CURLcode code;
    };
    // Results are copied out before anything is settled, because a message from libcurl does not
    // survive the removal of its handle and callbacks may start or abort other transfers. The
    // shared pointer keeps each request alive through its turn.
    std::vector<Done> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active_.find(msg->easy_handle);
        if (it == active_.end()) continue;
        done.push_back({it->second, msg->data.result});
    }
    for (Done& d : done) {
        WebRequest& r = *d.req;
        long status = 0;
        // The status must be read before Remove, which frees the easy handle.
        curl_easy_getinfo(static_cast<CURL*>(r.easy_), CURLINFO_RESPONSE_CODE, &status);
        r.responseCode_ = status;
        const std::string detail = r.curlError_[0] ? r.curlError_ : curl_easy_strerror(d.code);
        Remove(r);
        // CURLE_OK only says that the exchange completed. A 204 is a success, while a 404 arrives
        // with CURLE_OK too and becomes a protocol error reading "HTTP/1.1 404".
        if (d.code == CURLE_OK && status >= 200 && status < 300) {
            r.Finish(WebResult::Success, "");
        } else if (d.code == CURLE_OK) {
            r.Finish(WebResult::ProtocolError, fmt::format("HTTP/1.1 {}", status));
        } else if (r.overLimit_ || d.code == CURLE_FILESIZE_EXCEEDED) {
            // A body refused by Write surfaces as a plain write error, the same code as a failed
            // disk write; overLimit_ tells the two apart.
            r.Finish(WebResult::ConnectionError,
                     fmt::format("Response larger than {} bytes", r.limits_.maxBytes));
        } else {
            r.Finish(WebResult::ConnectionError, detail);
        }
    }
}

void WebClient::AbortAll() {
    // Abort leads to Remove, which erases from active_, so the loop runs over a separate list.
    std::vector<WebRequest::Ptr> all;
    for (auto& [easy, r] : active_)
        all.push_back(r);
    for (auto& r : refused_)
        all.push_back(std::move(r));
    refused_.clear();
    for (auto& r : all) {
        // Dropped before Abort, since Finish would otherwise call it.
        r->onComplete_ = nullptr;
        r->Abort();
    }
    retired_.clear();
}

}  // namespace engine::net
