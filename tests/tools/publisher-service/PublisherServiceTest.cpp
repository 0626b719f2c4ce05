/*
 * Runs the publisher service against a fresh sample folder and talks to it over HTTP on the local
 * machine. Most tests start the service inside the test process and compare its JSON answers with
 * what it wrote to feedback.jsonl or serves from the folder. The last two run the built program
 * instead, to check its first output line, its exit codes and its stop on SIGTERM. The service and
 * the code that enciphers uploads must use the same key, and a client can only be made once the
 * port is known.
 */
#include "tools/publisher-service/PublisherService.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/net/Md5.h"
#include "game/publisher/EncryptUtil.h"

extern char** environ;

namespace publisher_service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kKey = "k%m!r*t+";

// Percent-encodes one form value, so that "too hard & fun" travels as "too%20hard%20%26%20fun" and
// its ampersand does not start a new field. It borrows an internal helper of httplib, which a
// library update may move.
std::string Escaped(const std::string& s) { return httplib::detail::encode_query_param(s); }

class PublisherServiceTest : public ::testing::Test {
  protected:
    // mkdtemp writes the final name over the X characters, so the template has to be a writable
    // array and not a string literal. EXPECT is used because a fatal ASSERT cannot return from a
    // constructor.
    PublisherServiceTest() {
        char name[] = "/tmp/gapshot-service-XXXXXX";
        folder = mkdtemp(name);
        std::string error;
        EXPECT_TRUE(WriteSampleFolder(folder, &error)) << error;
    }
    // A service made in a test body is a local and is gone before the folder is removed.
    ~PublisherServiceTest() override { fs::remove_all(folder); }

    // A file that does not exist reads as no lines, so an empty result covers both "never created"
    // and "nothing written".
    std::vector<std::string> FeedbackLines() {
        std::ifstream in(fs::path(folder) / "feedback.jsonl");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    std::string folder;
};

TEST_F(PublisherServiceTest, FeedbackIsDecipheredAndKeptAsOneJsonLineInOrder) {
    PublisherService service({folder, kKey});
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.port());
    const std::string common = "clientId=c1&pid=7&locale=en_us";
    // The cipher text is URL-encoded here and escaped again in the body. Reading the form takes
    // off one layer and the service has to take off the other before it deciphers.
    const std::string code = a::EncryptUtil::UrlEncode(a::EncryptUtil::DesEncrypt(common, kKey));
    const std::string body = "feedback_id=0&contact_way=&content=" + Escaped("too hard & fun") +
                             "&common_code=" + Escaped(code) + "&request_time=1700000000";
    auto res = client.Post("/help_upload/v1", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["error_code"], "0");
    EXPECT_EQ(answer["log_id"], "1");

    const auto lines = FeedbackLines();
    ASSERT_EQ(lines.size(), 1u);
    const json record = json::parse(lines[0]);
    EXPECT_EQ(record["common"], common);
    // Fields are kept as name and value pairs in the order they were posted, not as an object, and
    // an empty value keeps its place. For common_code just the name is compared, since its
    // deciphered text was checked above.
    const json fields = record["fields"];
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[0], json({"feedback_id", "0"}));
    EXPECT_EQ(fields[1], json({"contact_way", ""}));
    EXPECT_EQ(fields[2], json({"content", "too hard & fun"}));
    EXPECT_EQ(fields[3][0], "common_code");
    EXPECT_EQ(fields[4], json({"request_time", "1700000000"}));
}

TEST_F(PublisherServiceTest, UploadsItCannotDecipherOrThatSayNothingAreRefused) {
    PublisherService service({folder, kKey});
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.port());
    const std::string goodCode =
        Escaped(a::EncryptUtil::UrlEncode(a::EncryptUtil::DesEncrypt("x=1", kKey)));
    const std::string otherKey =
        Escaped(a::EncryptUtil::UrlEncode(a::EncryptUtil::DesEncrypt("x=1", "otherkey")));
    // The first three fail on the code: enciphered with another key, not cipher text, and absent.
    // The last has a good code but empty content, which gets its own error code.
    const std::pair<std::string, const char*> cases[] = {
        {"content=hi&common_code=" + otherKey, "1"},
        {"content=hi&common_code=plain%20text", "1"},
        {"content=hi", "1"},
        {"content=&common_code=" + goodCode, "2"},
    };
    for (const auto& [body, code] : cases) {
        auto res = client.Post("/help_upload/v1", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res) << body;
        const json answer = json::parse(res->body);
        EXPECT_EQ(answer["error_code"], code) << body;
        EXPECT_FALSE(answer["error_msg"].get<std::string>().empty()) << body;
    }
    // A refused upload must leave no trace in the feedback file.
    EXPECT_TRUE(FeedbackLines().empty());
}

TEST_F(PublisherServiceTest, ListRulesAndFilesSpeakOfTheServiceItself) {
    PublisherService service({folder, kKey});
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.port());

    auto list = client.Post("/comGapshotGame/recommendation/list", "clientId=test",
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(list);
    const json doc = json::parse(list->body);
    // The error code is a number in this answer, while the feedback answers carry it as a string.
    EXPECT_EQ(doc["error_code"], 0);
    ASSERT_EQ(doc["data"].size(), 3u);
    const std::string icon = doc["data"][0]["game"]["icon"];
    EXPECT_EQ(icon, service.BaseUrl() + "/files/icon1.png");
    auto noClient =
        client.Post("/comGapshotGame/recommendation/list", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(noClient);
    EXPECT_NE(json::parse(noClient->body)["error_code"], 0);

    auto rules = client.Get("/recommend/rules");
    ASSERT_TRUE(rules);
    const std::string splash = json::parse(rules->body)["splash"]["image"];
    // The splash value is a picture URL and the MD5 of the picture, joined by an ampersand. With a
    // base URL of 21 characters and the ampersand at 33, the 12 characters between them are the
    // path to request.
    const auto amp = splash.find('&');
    ASSERT_NE(amp, std::string::npos);
    auto picture =
        client.Get(splash.substr(service.BaseUrl().size(), amp - service.BaseUrl().size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(splash.substr(amp + 1), engine::net::Md5Hex(picture->body));
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");

    // Both paths climb out of /files/ to rules.json, once with plain dots and once with
    // percent-encoded ones, and neither may be answered with 200.
    for (const char* escape : {"/files/../rules.json", "/files/%2e%2e/rules.json"}) {
        auto res = client.Get(escape);
        ASSERT_TRUE(res) << escape;
        EXPECT_NE(res->status, 200) << escape;
    }
}

// The binary itself: it says where it listens, answers, and stops cleanly on SIGTERM.
TEST_F(PublisherServiceTest, TheBinaryServesUntilTerminated) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, which is how the test reads
    // what the program says.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 lets the system pick a free one; the real number is read from the program's first
    // line. The argv pointers below point into these strings, so the vector must stay unchanged
    // until the spawn.
    std::vector<std::string> args = {
        PUBLISHER_SERVICE_BINARY, "--folder", folder, "--port", "0", "--key", kKey};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, fgets sees the end of the pipe if the child dies
    // silently, instead of waiting for ever.
    close(out[1]);
    FILE* from = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, from), nullptr);
    const std::string said(line);
    ASSERT_EQ(said.rfind("listening on http://127.0.0.1:", 0), 0u) << said;
    const int port = std::stoi(said.substr(said.rfind(':') + 1));

    httplib::Client client("127.0.0.1", port);
    auto rules = client.Get("/recommend/rules");
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->status, 200);

    // WIFEXITED is false for a process killed by the signal itself, so this passes only if the
    // program handles SIGTERM and exits with 0. The pipe stays open until then, so a late write by
    // the child still has a reader.
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(from);
}

TEST_F(PublisherServiceTest, TheBinaryRefusesToStartWithoutAFolderOrAKey) {
    const std::string bin = PUBLISHER_SERVICE_BINARY;
    // In turn: no folder, no key with a settings path that does not exist, and a port above 65535.
    const std::pair<std::string, int> cases[] = {
        {bin + " --key x >/dev/null 2>&1", 2},
        {bin + " --folder " + folder + " --settings /nonexistent >/dev/null 2>&1", 2},
        {bin + " --folder " + folder + " --port 99999 --key x >/dev/null 2>&1", 2},
    };
    for (const auto& [cmd, code] : cases) {
        // The shell reports 126 or 127 when it cannot run a program, so a missing binary is not
        // mistaken for the expected 2.
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        EXPECT_EQ(WEXITSTATUS(status), code) << cmd;
    }
}

}  // namespace
}  // namespace publisher_service
