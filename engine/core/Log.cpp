/*
 * Sends each log line to standard error and to the registered sinks, all through one shared state.
 * Echo and sinks are independent: a line is echoed by the echo switch and level, whether or not
 * sinks exist. LogCapture is a sink that stores lines for as long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {
// The mutex is recursive because a sink may log or remove itself while Write on the same thread
// holds it.
struct LogState {
    // Java-side threads may log too: one line at a time, sinks called under the lock.
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Debug;
};
// Built on first use, so logging from another file's static initialiser works.
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo && level >= s.echoLevel) {
        // The precision argument is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.sinks.empty()) return;
    const LogLine line{level, std::string(text)};
    // A sink may remove itself: walk a copy.
    const auto sinks = s.sinks;
    // A sink removed by an earlier one during this walk still receives the current line.
    for (const auto& [id, sink] : sinks)
        sink(line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    std::erase_if(v, [id](const auto& p) { return p.first == id; });
}

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }

// Restores only the echo level; sinks and the echo switch stay as they are.
void Log::Reset() {
    auto& s = State();
    s.echoLevel = LogLevel::Debug;
}

LogCapture::LogCapture() {
    sink_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
// Must come before `lines_` goes away, as the sink writes through `this`.
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// The level must match exactly: asking for Warning does not find errors.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
