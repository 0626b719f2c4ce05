/*
 * Drives web requests against a local HTTP server whose routes answer well, badly or endlessly. A
 * test builds a request, may set limits or a callback, sends it and then pumps the harness, since
 * completion is delivered while pumping and not inside Send. The download tests reuse the same
 * routes and also watch a directory, where a finished file may appear only after success and no
 * partial file may remain.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/net/WebClient.h"
#include "engine/routine/Routine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LocalHttpServer.h"

namespace engine::net {
namespace {

namespace fs = std::filesystem;
using test::LocalHttpServer;
using test::PumpUntil;

// Reads in binary so that no byte is translated. A file that does not exist also reads as an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Files in `dir` other than `keep`: what a download left behind.
std::vector<std::string> Leftovers(const std::string& dir, const std::string& keep) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != keep) out.push_back(e.path().filename().string());
    return out;
}

const std::string kPayload(50000, 'x');

// Fixture that owns the server and the state its handlers share with the test: the last posted
// body and type, guarded by mu, and the flag that ends the slow route.
class WebRequestTest : public test::EngineTest {
  protected:
    WebRequestTest()
        : server([this](httplib::Server& s) {
              s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
                  // Handlers run on the server's side while the test runs on its own thread, so
                  // both take the lock around these strings.
                  std::lock_guard lock(mu);
                  lastBody = req.body;
                  lastType = req.get_header_value("Content-Type");
                  res.set_content("{\"ok\":1}", "application/json");
              });
              s.Get("/file", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content(kPayload, "application/octet-stream");
              });
              s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content("", "application/octet-stream");
              });
              s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
                  res.status = 404;
                  res.set_content("not here", "text/plain");
              });
              s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
                  res.status = 500;
                  res.set_content("boom", "text/plain");
              });
              s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content(std::string(3 << 20, 'h'), "text/plain");
              });
              // Length unknown in advance: the limit must hold while the body streams in.
              s.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
                  res.set_chunked_content_provider(
                      "text/plain", [](size_t offset, httplib::DataSink& sink) {
                          // The body ends after 48 blocks of 64 KiB, 3 MiB in total, which is
                          // three times the limit used in the tests.
                          if (offset >= (3u << 20)) {
                              sink.done();
                              return true;
                          }
                          const std::string block(64 * 1024, 'c');
                          return sink.write(block.data(), block.size());
                      });
              });
              // A byte every 50 ms of a 1000-byte body.
              s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
                  res.set_content_provider(
                      1000, "text/plain", [this](size_t, size_t, httplib::DataSink& sink) {
                          // The full body would take 1000 times 50 ms, or 50 seconds. The flag
                          // lets the handler give up early when the fixture goes away.
                          if (stopTrickle) return false;
                          std::this_thread::sleep_for(std::chrono::milliseconds(50));
                          return sink.write("t", 1);
                      });
              });
              // Promises 1000 bytes, sends 10, hangs up.
              s.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
                  res.set_content_provider(1000, "text/plain",
                                           [](size_t offset, size_t, httplib::DataSink& sink) {
                                               // The second call comes at offset 10 and cancels the
                                               // response, leaving 990 promised bytes unsent.
                                               if (offset > 0) return false;
                                               return sink.write("0123456789", 10);
                                           });
              });
              s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("file:///etc/passwd");
              });
              s.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("/loop");
              });
              s.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
                  res.set_redirect("/file");
              });
          }) {}
    // The destructor body runs before any member is destroyed, so the slow handler is told to stop
    // before the server is taken down.
    ~WebRequestTest() override { stopTrickle = true; }

    // Sends the request and pumps until it is done or the time is up. Running out of time marks
    // the test as failed but still returns the request, so the caller's checks add their details.
    WebRequest::Ptr Run(WebRequest::Ptr r, double maxSeconds = 10) {
        r->Send();
        EXPECT_TRUE(PumpUntil(
            h, [&] { return r->isDone(); }, maxSeconds))
            << r->url();
        return r;
    }

    std::mutex mu;
    std::string lastBody, lastType;
    std::atomic<bool> stopTrickle{false};
    // Declared last, so it is built after and destroyed before the mutex, strings and flag that
    // its handlers use.
    LocalHttpServer server;
};

TEST_F(WebRequestTest, PostSendsTheFormInOrderAndCompletesOnTheMainThreadAfterSend) {
    WebForm form;
    form.AddField("b", "2");
    form.AddField("a", "x y");
    auto r = WebRequest::Post(server.Url("/echo"), form);
    // The callback stores its thread, so the test can compare it with the thread that pumps.
    std::thread::id calledOn;
    int calls = 0;
    r->OnComplete([&](WebRequest& done) {
        ++calls;
        calledOn = std::this_thread::get_id();
        EXPECT_EQ(&done, r.get());
    });
    r->Send();
    EXPECT_FALSE(r->isDone());  // never inside Send
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PumpUntil(h, [&] { return r->isDone(); }));
    EXPECT_EQ(r->result(), WebResult::Success) << r->error();
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "{\"ok\":1}");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    std::lock_guard lock(mu);
    // The fields keep the order b, a in which they were added, and the space travels as %20, not
    // as a plus sign.
    EXPECT_EQ(lastBody, "b=2&a=x%20y");
    EXPECT_EQ(lastType, "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, ARoutineAwaitsARequest) {
    struct Host : ComponentOf<Host> {};
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::string got;
    // The URL is taken by value, so the coroutine keeps its own copy while it is suspended. The
    // result goes through a pointer to a string that outlives the wait below.
    auto routine = [](std::string url, std::string* out) -> Routine {
        auto r = WebRequest::Get(url);
        co_await r->SendWebRequest();
        *out = r->result() == WebResult::Success ? r->text() : "failed";
    };
    host->StartCoroutine(routine(server.Url("/file"), &got));
    // A failed request stores "failed", so this wait ends on either outcome and the comparison
    // below reports the failure.
    ASSERT_TRUE(PumpUntil(h, [&] { return !got.empty(); }));
    EXPECT_EQ(got, kPayload);
}

// What every hostile answer must end in: a failure with a reason, within the limits, no body
// kept beyond them.
TEST_F(WebRequestTest, HostileAnswersFailWithinTheLimits) {
    struct Case {
        const char* path;
        WebResult result;
        // An empty part matches any message; the separate check for a non-empty error still
        // demands a reason.
        const char* errorPart;
        // 0 means that the response code is not checked for this case.
        long status;
    };
    const Case cases[] = {
        {"/fail", WebResult::ProtocolError, "500", 500},
        {"/missing", WebResult::ProtocolError, "404", 404},
        {"/huge", WebResult::ConnectionError, "larger than", 0},
        {"/huge-chunked", WebResult::ConnectionError, "larger than", 200},
        {"/trickle", WebResult::ConnectionError, "timed out", 200},
        {"/drop", WebResult::ConnectionError, "", 200},
        {"/to-file", WebResult::ConnectionError, "", 302},
        {"/loop", WebResult::ConnectionError, "redirect", 302},
    };
    for (const Case& c : cases) {
        auto r = WebRequest::Get(server.Url(c.path));
        WebLimits limits;
        // Half a second lets the slow route deliver about ten bytes, far below the size limit, so
        // it is the timeout that ends that request.
        limits.timeoutSeconds = 0.5;
        limits.maxBytes = 1 << 20;
        r->SetLimits(limits);
        const auto start = std::chrono::steady_clock::now();
        Run(r, 5);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r->result(), c.result) << c.path << ": " << r->error();
        EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << c.path << ": " << r->error();
        EXPECT_FALSE(r->error().empty()) << c.path;
        // The text may hold what arrived before the failure, but never more than the 1 MiB limit.
        EXPECT_LE(r->text().size(), size_t{1} << 20) << c.path;
        if (c.status) {
            EXPECT_EQ(r->responseCode(), c.status) << c.path;
        }
        // This is looser than the 0.5 second timeout to allow for a slow machine, yet far below
        // the 50 seconds of the slow route.
        EXPECT_LT(took, 3.0) << c.path;
    }
}

TEST_F(WebRequestTest, RedirectsWithinTheLimitAreFollowed) {
    auto r = Run(WebRequest::Get(server.Url("/hop")));
    EXPECT_EQ(r->result(), WebResult::Success) << r->error();
    // The text is that of the final answer, not of the redirect in between.
    EXPECT_EQ(r->text(), kPayload);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreSpoken) {
    // An unsupported scheme is reported like any failed request, through normal completion, so
    // callers need no special path for it.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        auto r = Run(WebRequest::Get(url));
        EXPECT_EQ(r->result(), WebResult::ConnectionError) << url;
        EXPECT_TRUE(r->text().empty()) << url;
    }
}

TEST_F(WebRequestTest, NoReachabilityFailsBeforeAnyByteIsSent) {
    Application::setInternetReachability(NetworkReachability::NotReachable);
    WebForm form;
    form.AddField("k", "v");
    auto r = WebRequest::Post(server.Url("/echo"), form);
    r->Send();
    // Even a failure known in advance is delivered later and not inside Send, so callers see one
    // order of events.
    EXPECT_FALSE(r->isDone());
    auto ok = PumpUntil(
        h, [&] { return r->isDone(); }, 2);
    // Reachability is a global setting. It is restored before the assertion, because a failed
    // ASSERT leaves the test at once.
    Application::setInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    std::lock_guard lock(mu);
    // Still empty means that the echo handler never ran.
    EXPECT_TRUE(lastBody.empty());
}

// ---------------------------------------------------------------- downloads

class DownloadTest : public WebRequestTest {
  protected:
    // The harness belongs to a base class and is already built here, and dir is declared before
    // dest, which is made from it.
    DownloadTest() : dir(h.dataFolder() + "/dl"), dest(dir + "/video.mp4") {
        fs::create_directories(dir);
    }
    void PutOld() { std::ofstream(dest, std::ios::binary) << "old file"; }
    std::string dir, dest;
};

TEST_F(DownloadTest, AVerifiedDownloadTakesTheNameAndLeavesNothingElse) {
    // An older file is in place, so success has to replace it and not merely create a new one.
    PutOld();
    auto r = Run(WebRequest::Download(server.Url("/file"), dest, Md5Hex(kPayload)));
    EXPECT_EQ(r->result(), WebResult::Success) << r->error();
    EXPECT_EQ(r->receivedMd5(), Md5Hex(kPayload));
    EXPECT_EQ(ReadFile(dest), kPayload);
    EXPECT_TRUE(Leftovers(dir, "video.mp4").empty());
}

TEST_F(DownloadTest, AFailedDownloadKeepsTheOldFileAndLeavesNoPart) {
    struct Case {
        const char* path;
        std::string md5;
        WebResult result;
    };
    // The first case receives its whole body and fails only on the digest, hence a processing
    // error. The others fail in the transfer or by their status.
    const Case cases[] = {
        {"/file", Md5Hex("something else"), WebResult::DataProcessingError},
        {"/missing", "", WebResult::ProtocolError},
        {"/drop", "", WebResult::ConnectionError},
        {"/huge", "", WebResult::ConnectionError},
        {"/to-file", "", WebResult::ConnectionError},
    };
    for (const Case& c : cases) {
        // The old file is rewritten for each case, so damage done by one cannot spill into the
        // next.
        PutOld();
        auto r = WebRequest::Download(server.Url(c.path), dest, c.md5);
        WebLimits limits = WebLimits::ForDownload();
        limits.maxBytes = 1 << 20;
        r->SetLimits(limits);
        Run(r);
        EXPECT_EQ(r->result(), c.result) << c.path << ": " << r->error();
        // The old content must survive each failure, so received bytes cannot go straight to the
        // final name.
        EXPECT_EQ(ReadFile(dest), "old file") << c.path;
        EXPECT_TRUE(Leftovers(dir, "video.mp4").empty()) << c.path;
    }
}

TEST_F(DownloadTest, AnEmptyBodyWithoutAnExpectedDigestIsAnEmptyFile) {
    PutOld();
    auto r = Run(WebRequest::Download(server.Url("/empty"), dest));
    EXPECT_EQ(r->result(), WebResult::Success) << r->error();
    // This check is needed because ReadFile gives an empty string for a missing file too.
    EXPECT_TRUE(fs::exists(dest));
    EXPECT_EQ(ReadFile(dest), "");
}

TEST_F(DownloadTest, AnAbortedDownloadLeavesNoPartialFile) {
    auto r = WebRequest::Download(server.Url("/trickle"), dest);
    int calls = 0;
    r->OnComplete([&](WebRequest&) { ++calls; });
    r->Send();
    // Wait until some bytes are on disk, so there is a partial file to clean up.
    ASSERT_TRUE(PumpUntil(
        h, [&] { return r->bytesReceived() >= 3; }, 5));
    // An empty keep name matches no file, so this lists everything in the directory, including the
    // partial file.
    EXPECT_FALSE(Leftovers(dir, "").empty());
    // Nothing is pumped after this call: the result, the single callback and the removal of the
    // partial file must all be in place when Abort returns.
    r->Abort();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Leftovers(dir, "").empty());
    EXPECT_EQ(WebClient::Get().inFlight(), 0u);
}

// Unlike Abort, a reset finishes the request without its callback, which might otherwise touch
// objects that the reset has taken away. The partial file and the in-flight entry still have to
// go.
TEST_F(DownloadTest, AnEngineResetAbortsDownloadsInFlightWithoutCallingBack) {
    auto r = WebRequest::Download(server.Url("/trickle"), dest);
    int calls = 0;
    r->OnComplete([&](WebRequest&) { ++calls; });
    r->Send();
    ASSERT_TRUE(PumpUntil(
        h, [&] { return r->bytesReceived() >= 2; }, 5));
    ResetAll();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Leftovers(dir, "").empty());
    EXPECT_EQ(WebClient::Get().inFlight(), 0u);
}

}  // namespace
}  // namespace engine::net
