/*
 * Checks that preferences set in memory reach a JSON file and come back unchanged, using a
 * temporary folder per test. Most tests set values, write them with Save or a frame step, call
 * Restart to drop the in-memory state, and read again, so what the getters then answer comes from
 * the file. Others put broken text or an impossible folder in place of good data and look at the
 * log and the files left behind. The last test forks writer processes and kills them in mid-loop
 * to show that a save is never half visible.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/testing/Harness.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary so comparisons are byte for byte. A file that cannot be opened gives the same
// empty string as an empty file.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the parent folders first, since an ofstream does not. The temporary stream closes at the
// end of its statement, so the text is in the file on return.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A missing folder gives an empty list, because directory_iterator would throw on it. The order of
// the result is unspecified.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with("prefs.json.corrupt-"))
            out.push_back(e.path());
    return out;
}

// Every test gets its own data folder, which does not exist until the preferences create it.
class PlayerPrefsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/gapshot-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        data_ = root_ / "data";
        // The data path outlives the test, so the old one is kept for TearDown to put back.
        previous_ = Application::persistentDataPath();
        Application::setPersistentDataPath(data_.string());
    }
    void TearDown() override {
        Application::setPersistentDataPath(previous_);
        fs::remove_all(root_);
    }
    // What a new start of the game sees: the in-memory state is gone, the file is read again.
    void Restart() { ResetAll(); }
    // Built from data_, not from the path currently set in Application, so it still names the
    // normal file while a test points the preferences elsewhere.
    fs::path file() const { return data_ / "prefs.json"; }

    fs::path root_, data_;
    std::string previous_;
};

// Covers the file layout, with one JSON section per value type, and then the values as the getters
// see them after a restart.
TEST_F(PlayerPrefsTest, ValuesSurviveARestartInAReadableFile) {
    PlayerPrefs::SetInt("RateShow", 1);
    PlayerPrefs::SetInt("negative", std::numeric_limits<int>::min());
    PlayerPrefs::SetString("PrevOffLine", "2024-05-01 10:00:00");
    PlayerPrefs::SetString("unicode", "Grüße \"quoted\"\n第二行");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetFloat("volume", 0.1f);
    // Setters touch memory only; not even the folder exists before Save.
    ASSERT_FALSE(fs::exists(data_));
    ASSERT_TRUE(PlayerPrefs::Save());

    const auto doc = nlohmann::json::parse(ReadText(file()));
    EXPECT_EQ(doc["int"]["RateShow"], 1);
    EXPECT_EQ(doc["string"]["PrevOffLine"], "2024-05-01 10:00:00");
    // The float is written in its short form. Widened to double it would have been dumped as
    // 0.10000000149011612.
    EXPECT_EQ(doc["float"]["volume"].dump(), "0.1");

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("RateShow"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetString("PrevOffLine"), "2024-05-01 10:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Grüße \"quoted\"\n第二行");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
}

// The values sit at the edges of float and of JSON: negative zero, the smallest denormal, and
// infinities and NaN, for which JSON has no number. 16777217 is 2^24 + 1, which a float cannot
// hold, so the literal itself already rounds to 16777216.
TEST_F(PlayerPrefsTest, EveryFloatReadsBackBitForBit) {
    const std::vector<float> values = {0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       16777217.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    for (size_t i = 0; i < values.size(); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    for (size_t i = 0; i < values.size(); ++i) {
        // The default 42 is not among the values, so a key that was lost shows up as a mismatch.
        const float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
        // NaN compares unequal even to itself, so only its being NaN is checked.
        if (std::isnan(values[i])) {
            EXPECT_TRUE(std::isnan(back)) << i;
        } else {
            // Comparing bits tells -0.0 from 0.0, which == treats as equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(values[i])) << i;
        }
    }
}

// A frame step saves without a call to Save, but only if a value really changed. Deleting the file
// makes this visible: any further write would bring it back.
TEST_F(PlayerPrefsTest, AFrameWritesWhatChangedInIt) {
    PlayerPrefs::SetInt("splash_show_times", 3);
    EXPECT_FALSE(fs::exists(file()));
    h.Step();
    ASSERT_TRUE(fs::exists(file()));

    // Nothing changed: the next frames leave the file alone.
    fs::remove(file());
    h.Step(3);
    EXPECT_FALSE(fs::exists(file()));

    PlayerPrefs::SetInt("splash_show_times", 3);  // the same value is no change
    h.Step();
    EXPECT_FALSE(fs::exists(file()));

    PlayerPrefs::SetInt("splash_show_times", 4);
    h.Step();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("splash_show_times"), 4);
}

// Restart without a frame step or Save in between stands for the crash, so only the saved key is
// left.
TEST_F(PlayerPrefsTest, ChangesNotYetWrittenAreLostByACrash) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("lost", 2);
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

// Getters do not convert between types: "s" holds the text "12", yet GetInt answers its default
// -1. The restart in between shows that the type is stored along with the value.
TEST_F(PlayerPrefsTest, AGetterOfAnotherTypeAnswersItsDefault) {
    PlayerPrefs::SetInt("i", 5);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "12");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"i", 5, -1.0f, "dflt"},
        {"f", -1, 2.5f, "dflt"},
        {"s", -1, -1.0f, "12"},
        {"missing", -1, -1.0f, "dflt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asString) << c.key;
    }
    // Without a default argument the getters fall back to 0 and the empty string.
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    // Setting another type replaces the key's type.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, DeletionsArePersisted) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must do no harm to the others.
    PlayerPrefs::DeleteKey("never there");
    h.Step();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    // The deletion shows in memory at once, before the frame step writes it.
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    h.Step();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    // parse throws on empty text, so this also requires that the file still exists after
    // DeleteAll. A missing "int" section would pass as well, since operator[] then yields null,
    // which counts as empty.
    EXPECT_TRUE(nlohmann::json::parse(ReadText(file()))["int"].empty());
}

// One bad entry rejects the whole file: in the last two texts "a" is a valid int 1, yet GetInt
// answers the default 7. 3000000000 is above the int maximum of 2147483647.
TEST_F(PlayerPrefsTest, ACorruptFileIsKeptAsideAndPrefsStartEmpty) {
    const std::vector<std::string> contents = {
        "{\"int\": {\"a\": 1",                                // cut off
        "",                                                   // empty
        "[1, 2]",                                             // not an object
        "{\"int\": {\"a\": \"1\"}}",                          // wrong value type
        "{\"int\": {\"a\": 3000000000}}",                     // out of int range
        "{\"int\": {\"a\": 1}, \"string\": {\"a\": \"b\"}}",  // one key, two types
        "{\"int\": {\"a\": 1}, \"long\": {\"b\": 2}}",        // a section we do not know
    };
    for (const auto& text : contents) {
        SCOPED_TRACE(text);
        // Drops the value 8 left in memory by the previous round. The file is read on the first
        // access after this, so the text written below is what GetInt meets.
        Restart();
        // Without this, an error logged in an earlier round could satisfy the checks below.
        h.log().Clear();
        fs::remove_all(data_);
        WriteText(file(), text);

        EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
        EXPECT_TRUE(h.log().Contains(LogLevel::Error, "is corrupt"));
        const auto copies = CorruptCopies(data_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadText(copies[0]), text);
        // The log names the copy's full path, so the old data can be found.
        EXPECT_TRUE(h.log().Contains(LogLevel::Error, copies[0].string()));

        // New preferences go to a new file; the kept copy is left alone.
        PlayerPrefs::SetInt("a", 8);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 8);
        EXPECT_EQ(ReadText(copies[0]), text);
    }
}

// Two copies made in quick succession need different names, or the second would overwrite the
// first.
TEST_F(PlayerPrefsTest, TwoCorruptFilesInOneSecondAreBothKept) {
    WriteText(file(), "first");
    // Any access makes the preferences read the file and set it aside; the answer itself matters
    // little.
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    Restart();
    WriteText(file(), "second");
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    const auto copies = CorruptCopies(data_);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> texts = {ReadText(copies[0]), ReadText(copies[1])};
    // The directory is listed in no fixed order, so the texts are sorted before comparing.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PlayerPrefsTest, AFailedWriteIsReportedOnceAndRetriedOnTheNextChange) {
    // A data folder that cannot be created: its parent is a plain file.
    WriteText(root_ / "blocker", "x");
    Application::setPersistentDataPath((root_ / "blocker" / "data").string());
    PlayerPrefs::SetInt("a", 1);
    // Three frames but one error: a failed write is not tried again on each frame, which would
    // flood the log.
    h.Step(3);
    EXPECT_EQ(h.log().Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "PlayerPrefs: could not save"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // still there in memory

    PlayerPrefs::SetInt("a", 2);
    // The new value triggers one more attempt, and again only one over two frames.
    h.Step(2);
    EXPECT_EQ(h.log().Texts(LogLevel::Error).size(), 2u);

    // Once the folder can be made, the pending change reaches the disk.
    Application::setPersistentDataPath(data_.string());
    // There is no restart since the failure, so the value 2 exists only in memory, and Save must
    // still regard it as unwritten.
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// ---------------------------------------------------------------- killed writer

std::string Payload(int n) { return std::string(20000 + n % 5000, char('a' + n % 26)); }

// Runs in the forked child and saves in a tight loop until killed. Payload and half are both
// computed from the counter, so a file mixing two saves gives itself away: counter 27 goes with
// 20027 letters 'b' and 13.5. It leaves through _exit, which skips the exit handlers and stream
// buffers inherited from the test process.
[[noreturn]] void RunWriter(int readyFd) {
    int n = PlayerPrefs::GetInt("counter");
    for (int i = 0; i < 1000000; ++i) {
        ++n;
        PlayerPrefs::SetInt("counter", n);
        PlayerPrefs::SetString("payload", Payload(n));
        PlayerPrefs::SetFloat("half", static_cast<float>(n) * 0.5f);
        if (!PlayerPrefs::Save()) _exit(2);
        // The byte goes out only after the first successful save, so the parent knows that this
        // round has raised the counter.
        if (i == 0 && write(readyFd, "r", 1) != 1) _exit(3);
    }
    _exit(0);
}

TEST_F(PlayerPrefsTest, AWriterKilledAtAnyMomentLeavesAConsistentFile) {
    // A fixed seed repeats the same series of delays on each run.
    std::mt19937 rng(7);
    int lastCounter = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // Empties the memory before the fork, so the child takes its counter from the file the
        // last killed writer left.
        Restart();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            RunWriter(ready[1]);
        }
        // With the parent's write end closed, read returns 0 if the child dies early; otherwise it
        // would block forever.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        // A delay of 0 to 3999 microseconds lets the kill land at different points of a save.
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        // Killing and reaping come before the checks on started and status, so a failure there
        // leaves no child running.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started);
        // Fails if the writer ended by itself, through exit code 2 for a failed save or 3 for a
        // failed pipe write.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // Parses without exceptions, so a torn file fails the assertion below instead of throwing.
        const auto doc = nlohmann::json::parse(ReadText(file()), nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        const int counter = doc["int"]["counter"].get<int>();
        EXPECT_GT(counter, lastCounter);
        EXPECT_EQ(doc["string"]["payload"], Payload(counter));
        EXPECT_EQ(doc["float"]["half"].get<double>(), static_cast<float>(counter) * 0.5f);
        lastCounter = counter;
    }
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("counter"), lastCounter);
    // A torn file met by any child at its start would have been set aside here.
    EXPECT_TRUE(CorruptCopies(data_).empty());
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
}

}  // namespace
