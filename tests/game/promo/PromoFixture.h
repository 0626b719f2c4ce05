#pragma once
// The cross-promotion tests' world: the Android and publisher stand-ins, the recommendation
// library's rules and the trailer files served by a local HTTP server on 127.0.0.1 that the test
// starts, and the analytics the game sent read back from the stand-in's log.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidJava.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Settings.h"
#include "engine/net/Md5.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/video/VideoClip.h"
#include "game/setup/GameSetup.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "plugins/publisher/RecommendLibrary.h"

namespace promo_test {

namespace fs = std::filesystem;
using nlohmann::json;

// The bytes of a trailer the build made.
inline std::string ClipBytes(const std::string& name) {
    std::ifstream in(fs::path(engine::VideoClipFolder()) / (name + ".mp4"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the service answers: the rules document and files by name, changeable while it runs.
struct Served {
    std::mutex mu;
    std::string rules = "{}";
    std::map<std::string, std::string> files;
    std::map<std::string, int> gets;
    bool cutShort = false;  // files are announced at full length but the connection drops halfway

    int Gets(const std::string& name) {
        std::lock_guard lock(mu);
        return gets[name];
    }
};

class PromoTest : public engine::test::EngineTest {
  protected:
    static constexpr int64_t kInstalledMs = 1'700'000'000'000;

    void SetUp() override {
        SetupGame();
        // The game was installed when the test clock starts, whatever the clock shows later.
        plugins::android::InstalledApp own;
        own.packageName = "com.gapshot.game";
        own.firstInstallTime = kInstalledMs;
        plugins::android::AndroidDevice::Get().Install(own);
        plugins::android::AndroidDevice::Get().SetOwnPackage(own.packageName);
        auto served = served_;
        server_ = std::make_unique<engine::test::LocalHttpServer>([served](httplib::Server& s) {
            s.Get("/rules", [served](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(served->mu);
                res.set_content(served->rules, "application/json");
            });
            s.Get(R"(/files/(.+))", [served](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(served->mu);
                const std::string name = req.matches[1];
                ++served->gets[name];
                const auto it = served->files.find(name);
                if (it == served->files.end()) {
                    res.status = 404;
                    return;
                }
                if (!served->cutShort) {
                    res.set_content(it->second, "video/mp4");
                    return;
                }
                const std::string body = it->second;
                res.set_content_provider(body.size(), "video/mp4",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset >= body.size() / 2) return false;
                                             sink.write(body.data() + offset,
                                                        body.size() / 2 - offset);
                                             return true;
                                         });
            });
        });
        engine::Settings::Override("recommend.rulesUrl", server_->Url("/rules"));
    }

    // A trailer announcement served from the local server: its file is `bytes`, its key their
    // MD5 (or `key` when given).
    json Trailer(const std::string& file, const std::string& bytes, const std::string& title,
                 const std::string& package, std::string key = "") {
        {
            std::lock_guard lock(served_->mu);
            served_->files[file] = bytes;
        }
        if (key.empty()) key = engine::net::Md5Hex(bytes);
        return {{"video_url", server_->Url("/files/" + file) + "&" + key},
                {"pkg_url", "market://details?id=" + package},
                {"text_title", title},
                {"package_name", package}};
    }

    void SetRules(const json& rules) {
        std::lock_guard lock(served_->mu);
        served_->rules = rules.dump();
    }
    static json TilecastRules(json videos, int intervalTimes = 0, bool enable = true) {
        return {{"tilecast",
                 {{"enable", enable},
                  {"playerIntervalTimes", intervalTimes},
                  {"label", "T1"},
                  {"videos", std::move(videos)}}}};
    }

    // Lets the library fetch its rules (started by the first question asked of it) and the
    // game's refresh that its callback queues run.
    void WaitForRules() {
        ASSERT_TRUE(engine::test::PumpUntil(
            h, [] { return !plugins::publisher::RecommendLibrary::fetching(); }, 10));
        plugins::publisher::RecommendLibrary::WaitForLibraryThread();
        h.Step(3);
    }

    bool Pump(const std::function<bool()>& done, double seconds = 15) {
        return engine::test::PumpUntil(h, done, seconds);
    }

    static void Install(const std::string& package,
                        std::vector<plugins::android::IntentFilter> filters = {}) {
        plugins::android::InstalledApp app;
        app.packageName = package;
        app.filters = std::move(filters);
        plugins::android::AndroidDevice::Get().Install(app);
    }

    // The promotion events sent so far: each LogEvent bundle as key -> value.
    static std::vector<std::map<std::string, std::string>> PromoEvents() {
        std::vector<std::map<std::string, std::string>> out;
        std::ifstream in(plugins::publisher::AnalyticsLog::Path());
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("event", "") != "LogEvent") continue;
            std::map<std::string, std::string> fields;
            for (const auto& [k, v] : j["params"][0]["value"].items())
                fields[k] = v.value("value", "");
            out.push_back(std::move(fields));
        }
        return out;
    }
    static std::vector<std::string> PromoEventNames() {
        std::vector<std::string> names;
        for (const auto& e : PromoEvents())
            names.push_back(e.at("name_s"));
        return names;
    }
    // The RecordClickTime calls: package and promotion type.
    static std::vector<std::pair<std::string, int>> ClickRecords() {
        std::vector<std::pair<std::string, int>> out;
        std::ifstream in(plugins::publisher::AnalyticsLog::Path());
        for (std::string line; std::getline(in, line);) {
            const json j = json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("event", "") != "RecordClickTime") continue;
            out.emplace_back(j["params"][0]["value"].get<std::string>(),
                             j["params"][1]["value"].get<int>());
        }
        return out;
    }

    // A fresh process on the same data folder (the table tests' next case).
    void Restart() {
        const std::string folder = h.dataFolder();
        engine::ResetAll();
        engine::Application::setPersistentDataPath(folder);
        // The reset gave the clock back to the system: the harness's test clock drives it again.
        engine::Clock::SetSource([this] { return h.clock().NowMs(); });
        std::filesystem::remove(plugins::publisher::AnalyticsLog::Path());
        SetUp();
    }

    fs::path VideosFolder() const { return fs::path(h.dataFolder()) / "Videos"; }

    std::shared_ptr<Served> served_ = std::make_shared<Served>();
    std::unique_ptr<engine::test::LocalHttpServer> server_;
};

}  // namespace promo_test
