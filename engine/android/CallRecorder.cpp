/*
 * Keeps one process-wide log of bridge calls behind a mutex. Begin appends an entry and hands out
 * its ticket; Finish later uses the ticket to fill in the result or exception, so an entry read in
 * between has neither. The on flag is atomic and read without the lock, which keeps the test cheap
 * while recording is off.
 */
#include "engine/android/CallRecorder.h"

#include <atomic>
#include <mutex>

#include "engine/android/JavaObject.h"

namespace engine {
namespace {

struct RecorderState {
    std::mutex mutex;
    std::atomic<bool> on{false};
    std::vector<JavaCall> calls;
    // Tickets stay valid across Clear: a call that finishes after a Clear is simply forgotten.
    long base = 0;
};

RecorderState& S() {
    static RecorderState s;
    return s;
}

std::string ArgList(const JavaArgs& args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += args[i].Describe();
    }
    return s;
}

}  // namespace

std::string JavaCall::ToString() const {
    std::string who = className;
    if (target) who += "#" + std::to_string(target->javaId());
    switch (kind) {
        case JavaCallKind::Constructor:
            // A constructor has no receiver yet, so this form uses the class name alone.
            return "new " + className + "(" + ArgList(args) + ")";
        case JavaCallKind::GetStatic:
        case JavaCallKind::GetField:
            return who + "." + member;
        case JavaCallKind::SetStatic:
        case JavaCallKind::SetField:
            return who + "." + member + " = " + ArgList(args);
        default:
            return who + "." + member + "(" + ArgList(args) + ")";
    }
}

void CallRecorder::Start() { S().on = true; }
void CallRecorder::Stop() { S().on = false; }
bool CallRecorder::recording() { return S().on; }

void CallRecorder::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Moving base past the dropped entries keeps tickets unique. After three calls and a Clear,
    // base is 3: old ticket 2 maps to index -1 and is ignored, and the next call gets ticket 3.
    s.base += static_cast<long>(s.calls.size());
    s.calls.clear();
}

void CallRecorder::Reset() {
    Stop();
    Clear();
}

std::vector<JavaCall> CallRecorder::Calls() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

std::vector<JavaCall> CallRecorder::Calls(const std::string& member, const std::string& className) {
    std::vector<JavaCall> out;
    // Calls() returns a copy, so matching entries can be moved out of it without touching the log.
    for (auto& c : Calls())
        if (c.member == member && (className.empty() || c.className == className))
            out.push_back(std::move(c));
    return out;
}

long CallRecorder::Begin(JavaCall call) {
    auto& s = S();
    // The flag may have changed since the caller tested it, so it is read again here.
    if (!s.on) return -1;
    call.thread = std::this_thread::get_id();
    std::lock_guard lock(s.mutex);
    s.calls.push_back(std::move(call));
    return s.base + static_cast<long>(s.calls.size()) - 1;
}

void CallRecorder::Finish(long ticket, const JavaValue& result, const std::string& exception) {
    if (ticket < 0) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    const long i = ticket - s.base;
    if (i < 0 || i >= static_cast<long>(s.calls.size())) return;
    s.calls[static_cast<size_t>(i)].result = result;
    s.calls[static_cast<size_t>(i)].exception = exception;
}

}  // namespace engine
