/*
 * Runs posted tasks on a worker thread and carries the text of exceptions that escape them to the
 * main thread. Post queues under mutex_ and wakes Run, which takes one task, runs it unlocked and
 * signals WaitIdle once the queue is empty. Report fills two process-wide lists: LogReports drains
 * one into the log, while UncaughtExceptions copies the other, which keeps its entries until a
 * reset.
 */
#include "engine/android/JavaThread.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Uncaught {
    std::mutex mutex;
    std::vector<std::string> all;
    std::vector<std::string> unlogged;
};

Uncaught& U() {
    static Uncaught u;
    return u;
}

void Report(std::string text) {
    auto& u = U();
    std::lock_guard lock(u.mutex);
    u.all.push_back(text);
    u.unlogged.push_back(std::move(text));
}

// The log belongs to the main thread: reports from Java threads wait for the next frame.
void LogReports() {
    std::vector<std::string> lines;
    {
        auto& u = U();
        std::lock_guard lock(u.mutex);
        lines.swap(u.unlogged);
    }
    // Logging happens after the lock is released, so a Java thread can report meanwhile without
    // waiting for the log.
    for (const auto& l : lines)
        Debug::LogError(l);
}

void InstallOnce() {
    if (!Engine::Get().HasSystem(EngineSystem::JavaReports))
        Engine::Get().SetSystem(EngineSystem::JavaReports, LogReports);
    static bool installed = false;
    // The system above is checked at each construction, but the reset hook must be added only
    // once.
    if (installed) return;
    installed = true;
    OnReset([] {
        auto& u = U();
        std::lock_guard lock(u.mutex);
        u.all.clear();
        u.unlogged.clear();
    });
}

}  // namespace

JavaThread::JavaThread(std::string name) : name_(std::move(name)) {
    InstallOnce();
    // Started in the body, when the members that Run uses have been constructed.
    thread_ = std::thread([this] { Run(); });
}

JavaThread::~JavaThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void JavaThread::Post(std::function<void()> task) {
    if (!task) return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void JavaThread::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void JavaThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;  // stopping, and everything queued has run
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        // The task runs without the lock so that it can call Post itself; busy_ keeps WaitIdle
        // blocked while the queue is already empty but the last task still runs.
        busy_ = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Report("Uncaught exception in Java thread '" + name_ + "': " + e.what());
        } catch (...) {
            Report("Uncaught exception in Java thread '" + name_ + "'");
        }
        lock.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

std::vector<std::string> JavaThread::UncaughtExceptions() {
    auto& u = U();
    std::lock_guard lock(u.mutex);
    return u.all;
}

}  // namespace engine
