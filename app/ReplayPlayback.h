#pragma once
// Plays a recorded battle back on the running game: once the home screen is up it gives the
// profile the recording's level, weapons and progress, rebuilds the level, and then feeds the
// recorded commands into the battle's input seam, each in the frame it took effect in. The
// battle is recorded again as it plays, and the two must agree.
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"

namespace gapshot {

class ReplayPlayback {
  public:
    explicit ReplayPlayback(replay::Recording recording);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Whether the playback is over: the battle ended, or it can no longer match.
    bool done() const { return stage_ == Stage::Done || !failure_.empty(); }
    // Why the playback went wrong; empty while it goes well.
    const std::string& failure() const { return failure_; }
    // The battle as it played this time (once done).
    const std::optional<replay::Recording>& played() const { return played_; }
    const replay::Recording& recording() const { return recording_; }

  private:
    enum class Stage { Startup, Settle, Ready, Home, Playing, Done };
    void OnInput();
    void PrepareProfile();
    void InjectFrame(int frame);

    replay::Recording recording_;
    std::optional<replay::Recording> played_;
    std::string failure_;
    Stage stage_ = Stage::Startup;
    int hook_ = 0;
    int waited_ = 0;      // frames spent in the current stage
    int builtFrame_ = 0;  // the engine frame the level was built in
    int firstFrame_ = 0;  // the engine frame of the battle's first
    size_t next_ = 0;     // the next recorded command
};

}  // namespace gapshot
