#pragma once
// The advertising managers over the scripted network, with every seam they call recorded: the
// rewards handed over, the battle resumed, the tips shown and the analytics reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "game/ads/AdsSeams.h"
#include "game/data/DataManager.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/ScriptedAdProvider.h"

namespace Script::Utils::test {

class RecordingAnalytics : public AdsAnalytics {
  public:
    std::vector<std::string> lines;
    void FlurryLogEvent(const std::string& name) override { lines.push_back("event " + name); }
    void AdvPageShow(const std::string& key, bool ready, bool inter) override {
        lines.push_back("page " + key + (ready ? " ready" : " unready") + Kind(inter));
    }
    void AdvShowClick(const std::string& key, bool inter) override {
        lines.push_back("click " + key + Kind(inter));
    }
    void AdvContentShow(const std::string& key, bool inter) override {
        lines.push_back("content " + key + Kind(inter));
    }
    void AdvContentClick(const std::string& key, bool inter) override {
        lines.push_back("contentClick " + key + Kind(inter));
    }
    void AdvClose(const std::string& key, bool inter) override {
        lines.push_back("close " + key + Kind(inter));
    }

  private:
    static std::string Kind(bool inter) { return inter ? " inter" : " video"; }
};

class AdsTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        ads = &plugins::ads::ScriptedAdProvider::Install();
        auto& agent = plugins::ads::IronSource::Agent();
        agent.init("key", {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
        agent.init("key", {plugins::ads::IronSourceAdUnits::INTERSTITIAL});
        analytics = std::make_shared<RecordingAnalytics>();
        AdsSeams::SetAnalytics(analytics);
        AdsSeams::SetVedioPlayDone([this](REWARD_TYPE t) { rewards.push_back(t); });
        AdsSeams::SetBattleResume([this] { ++resumes; });
        AdsSeams::SetTipDisplay([this](const std::string& t) { tips.push_back(t); });
    }
    static void SetOnline(bool online) {
        engine::Application::setInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }
    static Script::Data::DataManager& data() { return Script::Data::DataManager::Instance(); }
    // The analytics lines since the last call.
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        out.swap(analytics->lines);
        return out;
    }

    plugins::ads::ScriptedAdProvider* ads = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::vector<REWARD_TYPE> rewards;
    int resumes = 0;
    std::vector<std::string> tips;
};

}  // namespace Script::Utils::test
