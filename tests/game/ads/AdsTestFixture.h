/*
 * Gives the ad manager tests a network they can steer and a record of what the managers do in
 * response. A test triggers network events through ads, steps the engine, and then reads rewards,
 * resumes, tips or Reports(). RecordingSeams writes straight into the fixture's members through
 * pointers, while RecordingAnalytics keeps its own lines and is shared between the fixture and
 * AdsSeams. A derived SetUp has to call this one first, because ads is null until then.
 */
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

// Links that record what the managers hand over; a part given no record falls back to the
// defaults (logged, not delivered).
class RecordingSeams : public AdsSeams {
  public:
    // The pointers are borrowed: the vectors and the counter must outlive any use of this object.
    // Passing just the first one records rewards and leaves resumes and tips to the base class.
    explicit RecordingSeams(std::vector<REWARD_TYPE>* rewards, int* resumes = nullptr,
                            std::vector<std::string>* tips = nullptr)
        : rewards_(rewards), resumes_(resumes), tips_(tips) {}
    bool VedioPlayDone(REWARD_TYPE type) override {
        if (!rewards_) return AdsSeams::VedioPlayDone(type);
        rewards_->push_back(type);
        return true;
    }
    bool ResumeBattle() override {
        if (!resumes_) return AdsSeams::ResumeBattle();
        ++*resumes_;
        return true;
    }
    bool ShowTip(const std::string& text) override {
        if (!tips_) return AdsSeams::ShowTip(text);
        tips_->push_back(text);
        return true;
    }

  private:
    std::vector<REWARD_TYPE>* rewards_;
    int* resumes_;
    std::vector<std::string>* tips_;
};

// Turns each report into one line of text, so a test can compare content and order together.
// AdvPageShow("CHAPTEREND", true, true) becomes "page CHAPTEREND ready inter".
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
    // The leading space is part of the result, so callers append it directly after the key or the
    // readiness word.
    static std::string Kind(bool inter) { return inter ? " inter" : " video"; }
};

class AdsTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        ads = &plugins::ads::ScriptedAdProvider::Install();
        auto& agent = plugins::ads::IronSource::Agent();
        agent.init("key", {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
        agent.init("key", {plugins::ads::IronSourceAdUnits::INTERSTITIAL});
        // The fixture keeps its own reference to the object it hands over, which is how Reports()
        // can read the lines later.
        analytics = std::make_shared<RecordingAnalytics>();
        AdsSeams::UseAnalytics(analytics);
        // Hands out addresses of this fixture's members, so these links are valid only as long as
        // the current test's fixture.
        AdsSeams::Use(std::make_shared<RecordingSeams>(&rewards, &resumes, &tips));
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
        // Swapping with an empty vector returns the lines and clears the record in one step. Tests
        // also call Reports() and ignore the result to drop what setup produced.
        out.swap(analytics->lines);
        return out;
    }

    // Points at the provider that Install returned by reference; the fixture does not own it.
    plugins::ads::ScriptedAdProvider* ads = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::vector<REWARD_TYPE> rewards;
    int resumes = 0;
    std::vector<std::string> tips;
};

}  // namespace Script::Utils::test
