#pragma once
// The engine's log. Every line has a level; sinks receive each line as written, so tests can
// capture what the game logs. With no sink installed lines go to standard error.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Write(LogLevel level, std::string_view text);
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines also go to standard error (on by default; muted in tests that capture).
    static void SetEcho(bool echo);
    // Lines below this level are not echoed to standard error (sinks still see them).
    static void SetEchoLevel(LogLevel level);
    static void Reset();
};

// The names the game uses.
struct Debug {
    static void Log(std::string_view text) { engine::Log::Write(LogLevel::Debug, text); }
    static void LogWarning(std::string_view text) { engine::Log::Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { engine::Log::Write(LogLevel::Error, text); }
};

// Collects every line logged while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int sink_;
};

}  // namespace engine
