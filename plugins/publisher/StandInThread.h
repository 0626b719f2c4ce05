#pragma once
// The thread of its own on which a stand-in calls the game back, as the Android library would:
// started on the first Post, joined by Stop (and by the destructor). Main thread only, except
// that the posted tasks run on the thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/android/JavaThread.h"

namespace plugins::publisher {

class StandInThread {
  public:
    explicit StandInThread(std::string name) : name_(std::move(name)) {}

    void Post(std::function<void()> task) {
        engine::JavaThread* thread = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (!thread_) thread_ = std::make_unique<engine::JavaThread>(name_);
            thread = thread_.get();
        }
        thread->Post(std::move(task));
    }
    // Blocks until what was posted so far has run.
    void WaitIdle() {
        engine::JavaThread* thread = nullptr;
        {
            std::lock_guard lock(mutex_);
            thread = thread_.get();
        }
        if (thread) thread->WaitIdle();
    }
    // Runs what is queued and joins, outside the lock the tasks never take.
    void Stop() {
        std::unique_ptr<engine::JavaThread> thread;
        {
            std::lock_guard lock(mutex_);
            thread = std::move(thread_);
        }
        thread.reset();
    }

  private:
    std::string name_;
    std::mutex mutex_;
    std::unique_ptr<engine::JavaThread> thread_;
};

}  // namespace plugins::publisher
