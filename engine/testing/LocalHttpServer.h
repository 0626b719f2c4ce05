#pragma once
// A throw-away HTTP server for tests: cpp-httplib on 127.0.0.1 at a free port, served from a
// thread of its own, stopped when the object goes. Tests give it handlers that answer well or
// badly (slow, huge, broken, redirecting) and talk to nothing else.
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/testing/Harness.h"

namespace engine::test {

class LocalHttpServer {
  public:
    // The handlers are installed by `setup` before the server starts listening.
    explicit LocalHttpServer(const std::function<void(httplib::Server&)>& setup);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "") const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
};

// Steps frames (with a short real pause between them, so transfers progress) until `done()`,
// for at most `maxSeconds` of real time. Returns whether `done()` became true.
bool PumpUntil(Harness& h, const std::function<bool()>& done, double maxSeconds = 10);

}  // namespace engine::test
