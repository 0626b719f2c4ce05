/*
 * Serves HTTP on a background thread while the test's thread steps engine frames against it. The
 * constructor installs handlers, binds a port and then starts listening; the destructor stops the
 * server before joining its thread.
 */
#include "engine/testing/LocalHttpServer.h"

#include <chrono>

namespace engine::test {

LocalHttpServer::LocalHttpServer(const std::function<void(httplib::Server&)>& setup)
    : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: a kept-alive connection would hold Stop for seconds.
    server_->set_keep_alive_max_count(1);
    setup(*server_);
    // Binding here, before the thread exists, makes the port known to Url at once and lets a
    // failure throw with no thread left to join.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0) throw std::runtime_error("no free loopback port for the test server");
    // The raw pointer stays valid because the destructor joins the thread before server_ is
    // destroyed.
    thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool PumpUntil(Harness& h, const std::function<bool()>& done, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
    // Bounded in count as well as in time: one frame per 2 ms at most.
    const long maxFrames = static_cast<long>(maxSeconds * 500) + 1;
    for (long i = 0; i < maxFrames && Clock::now() < deadline; ++i) {
        if (done()) return true;
        h.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more, so a condition met by the last frame still counts.
    return done();
}

}  // namespace engine::test
