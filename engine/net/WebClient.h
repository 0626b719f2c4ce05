#pragma once
// The transfers in flight: one libcurl multi handle, polled from the engine's input phase (the
// poll hook is installed by the first Send). Main thread only.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine::net {

class WebClient {
  public:
    static WebClient& Get();
    ~WebClient();

    // Adds a request to the multi handle (WebRequest::Send).
    void Start(const WebRequest::Ptr& req);
    // Drives every transfer without blocking and delivers what completed.
    void Poll();
    // Removes a request from the multi handle; the request settles itself.
    void Remove(WebRequest& req);
    // Aborts every transfer without calling their callbacks (engine reset, exit).
    void AbortAll();
    size_t inFlight() const { return active_.size() + refused_.size(); }

  private:
    WebClient();
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    void* multi_;
    std::unordered_map<void*, WebRequest::Ptr> active_;  // by CURL handle
    std::vector<WebRequest::Ptr> refused_;  // failed before starting, delivered at the next poll
    std::vector<WebRequest::Ptr> retired_;  // removed by Abort, released at the next poll
    bool polling_ = false;
};

}  // namespace engine::net
