/*
 * Launches the program as a child process, collects its exit code and output, and gives each test
 * a folder of its own. Spawn starts the child and Finish waits for it, reads its two output files
 * and deletes them; between the two, RunGapshotUntil polls a condition and sends the signal.
 * Output goes to files, not pipes, so a child that prints a lot cannot block on a full pipe while
 * the parent waits.
 */
#include "tests/app/GapshotProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include "TestPaths.h"

extern char** environ;

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A pid of -1 marks a failed start. It must be tested before kill, where -1 would address every
// process the user may signal.
struct Child {
    pid_t pid = -1;
    fs::path out, err;
};

Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    static int serial = 0;
    Child c;
    const fs::path base = fs::temp_directory_path() / ("gapshot-run-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(++serial));
    c.out = base.string() + ".out";
    c.err = base.string() + ".err";

    // One entry per name, a later one replacing an earlier one: with two entries of one name the
    // child reads the first, and the sanitizer preset's ASAN_OPTIONS would win over detect_leaks=0.
    std::vector<std::string> env;
    const auto put = [&env](const std::string& entry) {
        // The name keeps its '=', so "LANG=" does not match "LANGUAGE=en". Every entry must
        // contain one: without it npos + 1 wraps to 0, and the empty name matches whatever entry
        // comes first.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const auto same = std::find_if(env.begin(), env.end(),
                                       [&](const std::string& e) { return e.starts_with(name); });
        if (same != env.end())
            *same = entry;
        else
            env.push_back(entry);
    };
    for (char** e = environ; *e; ++e)
        put(*e);
    // The game's language follows the locale: every run starts from the same one unless a test
    // asks for another.
    for (const char* fixed :
         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
          "LANG=C.UTF-8", "LC_ALL=", "LC_MESSAGES="})
        put(fixed);
    // Put last so that a test wins: LANG=zh_CN.UTF-8 given here replaces the fixed LANG=C.UTF-8,
    // which replaced the inherited one.
    for (const std::string& e : extraEnv)
        put(e);
    // The pointers lead into env's own strings, so they are taken only once env has stopped
    // growing; a reallocation would leave them dangling.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::vector<std::string> argv{GAPSHOT_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (auto& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // After a failed posix_spawn the pid's value is unspecified, hence the reset.
    if (posix_spawn(&c.pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

Outcome Finish(const Child& c) {
    Outcome o;
    int status = 0;
    // A child ended by a signal fails WIFEXITED, and the code stays -1.
    if (c.pid > 0 && waitpid(c.pid, &status, 0) == c.pid && WIFEXITED(status))
        o.code = WEXITSTATUS(status);
    o.out = ReadFile(c.out);
    o.err = ReadFile(c.err);
    std::error_code ec;
    fs::remove(c.out, ec);
    fs::remove(c.err, ec);
    return o;
}

}  // namespace

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Outcome RunGapshot(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return Finish(Spawn(args, env));
}

Outcome RunGapshotUntil(const std::vector<std::string>& args, const std::function<bool()>& ready) {
    const Child c = Spawn(args, {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (c.pid > 0 && !ready() && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // This wait already reaps an ended child, so a second one in Finish would find nothing and
        // lose the exit code; it is taken from this status.
        if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
            ADD_FAILURE() << "gapshot ended before it was ready";
            Outcome o;
            if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
            o.err = ReadFile(c.err);
            return o;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Reached when ready or when the time is up. The child has not been reaped, so the pid still
    // belongs to it even if it has just ended.
    if (c.pid > 0) kill(c.pid, SIGTERM);
    return Finish(c);
}

void TempDirTest::SetUp() {
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/gapshot-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
}

void TempDirTest::TearDown() {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace apptest
