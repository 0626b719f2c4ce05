#pragma once
// Runs the real gapshot binary from a test: a scratch folder per test (inside the build folder, so
// that the binary can be hard-linked into it), the exit code and both output streams, and the
// player's profile as stored.
#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "TestPaths.h"

namespace hostile {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class GapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path scratch = fs::path(GAPSHOT_BINARY).parent_path().parent_path() / "scratch";
        fs::create_directories(scratch);
        std::string tmpl = (scratch / "hostile-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        data = dir / "data";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // `env` is put before the command ("A=1 B=2"); the assets are the source tree's.
    RunResult Gapshot(const std::vector<std::string>& args, const std::string& env = "",
                      const fs::path& binary = GAPSHOT_BINARY) {
        std::string command =
            "cd " + Quote(dir.string()) +
            " && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 GAPSHOT_ASSETS=" +
            Quote(std::string(GAPSHOT_SOURCE_DIR) + "/assets") + " " + env + " " +
            Quote(binary.string());
        for (const auto& a : args)
            command += " " + Quote(a);
        command += " > " + Quote((dir / "out.txt").string()) + " 2> " +
                   Quote((dir / "err.txt").string()) + " < /dev/null";
        const int status = std::system(command.c_str());
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadAll(dir / "out.txt");
        r.err = ReadAll(dir / "err.txt");
        return r;
    }

    // A profile made by the game itself in `data`, then changed with `sql` (may be empty).
    void MakeProfile(const std::string& sql) {
        const RunResult r = Gapshot({"--headless", "--frames", "5", "--data-dir", data.string()});
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_TRUE(fs::exists(data / "user.db"));
        if (!sql.empty()) {
            SQLite::Database db((data / "user.db").string(), SQLite::OPEN_READWRITE);
            db.exec(sql);
        }
    }

    // Every row of the three player tables, as text: equal before and after means unchanged.
    static std::string Rows(const fs::path& db) {
        SQLite::Database d(db.string(), SQLite::OPEN_READONLY);
        std::string out;
        for (const char* table : {"user", "userItem", "userLevelData"}) {
            if (!d.tableExists(table)) {
                out += std::string(table) + " absent\n";
                continue;
            }
            SQLite::Statement q(d, std::string("SELECT * FROM \"") + table + "\"");
            while (q.executeStep()) {
                out += table;
                for (int i = 0; i < q.getColumnCount(); ++i)
                    out += "|" + q.getColumn(i).getString();
                out += "\n";
            }
        }
        return out;
    }
    static long long StoredInt(const fs::path& db, const std::string& sql) {
        SQLite::Database d(db.string(), SQLite::OPEN_READONLY);
        return d.execAndGet(sql).getInt64();
    }

    fs::path dir, data;
};

}  // namespace hostile
