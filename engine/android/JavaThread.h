#pragma once
// A thread of the Java side (an activity's UI thread, a library's worker) on which stand-ins run
// work and call the game's proxies, as Java would call them from threads of its own. Tasks run
// one at a time in the order posted.
//
// A Java exception escaping a task cannot reach the game's thread as an exception; like the Java
// runtime reporting an uncaught exception it is logged as an error, on the main thread at the
// start of the next frame, and kept for tests (UncaughtExceptions).
//
// Create and destroy JavaThreads on the main thread; the destructor runs what is still queued
// and joins.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class JavaThread {
  public:
    explicit JavaThread(std::string name);
    ~JavaThread();
    JavaThread(const JavaThread&) = delete;
    JavaThread& operator=(const JavaThread&) = delete;

    // From any thread.
    void Post(std::function<void()> task);
    // Blocks until every task posted so far has run. Not from the thread itself.
    void WaitIdle();
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

    // "Uncaught exception in Java thread 'ui': java.lang.NoSuchMethodError: ..." in order.
    static std::vector<std::string> UncaughtExceptions();

  private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
