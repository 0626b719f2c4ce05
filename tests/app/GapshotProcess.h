#pragma once
// Runs the real gapshot binary for the tests that prove what crosses the process boundary: the
// exit code, what it prints, the files it leaves in its data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace apptest {

struct Outcome {
    int code = -1;    // the exit code, or -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs gapshot with `args` (no shell in between) and the offscreen video and dummy audio
// drivers. `env` adds NAME=VALUE entries to the environment.
Outcome RunGapshot(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// Starts gapshot with `args`, waits until `ready` returns true (polled every 50 ms, 60 s at
// most), sends it SIGTERM (what a window manager's close comes to as SDL sees it) and waits for
// it to exit.
Outcome RunGapshotUntil(const std::vector<std::string>& args, const std::function<bool()>& ready);

// A fresh temporary folder, removed afterwards.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path dir;
};

// A file read whole ("" when missing).
std::string ReadFile(const std::filesystem::path& path);

}  // namespace apptest
