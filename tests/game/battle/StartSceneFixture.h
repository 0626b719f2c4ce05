#pragma once
// The real start scene, loaded the way the program loads it: every game type registered, the
// generated configuration in the package, the player's data folder empty unless a test fills
// it. Restart() ends the "process" and starts it again over the same data folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/setup/GameSetup.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "tests/game/data/DataTestSupport.h"

namespace starttest {

class StartSceneTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        std::filesystem::create_directories(data);
        SetupGame();
        PackageRealConfig();
    }

    // Settings as they would come from the command line; kept across Restart().
    void Set(const std::string& key, const std::string& value) {
        overrides_.emplace_back(key, value);
        engine::Settings::Override(key, value);
    }

    // Loads the start scene and runs its first frame.
    void StartGame() {
        h.LoadScene(0);
        h.Step(1);
    }

    // Ends this run and prepares a fresh one on the same data and package; the log of the new
    // run goes to restartLog().
    void Restart() {
        engine::ResetAll();
        engine::Log::SetEcho(false);
        restartLog_ = std::make_unique<engine::LogCapture>();
        engine::Application::setPersistentDataPath(data.string());
        Script::Data::DataService::SetPackageFolder(package.string());
        for (const auto& [key, value] : overrides_)
            engine::Settings::Override(key, value);
        SetupGame();
    }
    engine::LogCapture& restartLog() { return *restartLog_; }

    // The names of the analytics calls the SDK received, in order.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> events;
        std::ifstream in(data / plugins::publisher::AnalyticsLog::kFileName);
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
        return events;
    }
    bool Sent(const std::string& event) const {
        const auto events = AnalyticsEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    bool ActiveInScene(const std::string& path) const {
        const engine::GameObject* go = h.Object(path);
        return go && go->activeInHierarchy();
    }
    // Frames enough for the asynchronous load of the game scene to finish.
    void StepUntilGameScene() {
        h.StepUntil([] { return engine::Engine::Get().activeScene() == 1; }, 1.0f);
    }

  private:
    std::vector<std::pair<std::string, std::string>> overrides_;
    std::unique_ptr<engine::LogCapture> restartLog_;
};

}  // namespace starttest
