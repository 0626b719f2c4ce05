/*
 * Checks the start-up component: what it adds to its object in the first frame, which JSON
 * documents it loads, how it reports a failed load, and that its object and timers outlive a scene
 * change. SetUp attaches the component but runs no frame, so a test can look at the state before
 * start-up and then trigger it with a step. The documents end up in shared holder instances, which
 * the tests read directly.
 */
#include "game/framework/GameEntry.h"

#include <gtest/gtest.h>

#include <vector>

#include "JsonTestAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/framework/Behaviour.h"
#include "game/framework/DynamicResolution.h"
#include "game/framework/LanguageData.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/OffLineData.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/framework/Timer.h"

using engine::GameObject;
using Quorl_Framework::GameEntry;
using Quorl_Framework::Timer;
using Quorl_Framework::TimerObjs;

namespace {

class GameEntryTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        // Gives every scene, whatever its index, one object that can be searched for as a sign
        // that the load took place.
        engine::Engine::Get().SetSceneBuilder([](int) { GameObject::Create("SceneObject"); });
        entry = GameObject::Create("GameEntry");
        entry->AddComponent<GameEntry>();
    }
    // The engine instance is shared, so the builder is taken out again to keep SceneObject out of
    // scenes loaded elsewhere.
    void TearDown() override { engine::Engine::Get().SetSceneBuilder(nullptr); }
    GameObject* entry = nullptr;
};

TEST_F(GameEntryTest, FirstFrameAddsTheRelayLanguagesAndDynamicResolutionInOrder) {
    // Attaching the component is not enough: the others appear only once a frame runs.
    EXPECT_EQ(entry->GetComponent<Quorl_Framework::Behaviour>(), nullptr);
    h.Step();
    ASSERT_EQ(entry->components().size(), 5u);  // the transform comes first
    EXPECT_NE(dynamic_cast<GameEntry*>(entry->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Quorl_Framework::Behaviour*>(entry->components()[2].get()), nullptr);
    // Compares pointers, so the instance others reach through Instance() must be the component on
    // this object.
    EXPECT_EQ(entry->components()[3].get(), Quorl_Framework::LanguageMgr::Instance());
    EXPECT_NE(dynamic_cast<DynamicResolution*>(entry->components()[4].get()), nullptr);
    // Further frames must not add the components again.
    h.Step(3);
    EXPECT_EQ(entry->GetComponents<Quorl_Framework::Behaviour>().size(), 1u);
    EXPECT_EQ(entry->GetComponents<Quorl_Framework::LanguageMgr>().size(), 1u);
}

TEST_F(GameEntryTest, FirstFrameLoadsTheShippedDocumentsInOrder) {
    // The list is complete before the first frame; it pairs each resource path with the address of
    // the shared holder that will receive the document.
    const auto& dict = entry->GetComponent<GameEntry>()->jsonDataDict;
    ASSERT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict[0].first, "JsonData/LanguageData");
    EXPECT_EQ(dict[0].second, &Quorl_Framework::LanguageData::Instance());
    EXPECT_EQ(dict[1].first, "JsonData/offline");
    EXPECT_EQ(dict[1].second, &Quorl_Framework::OffLineData::Instance());
    EXPECT_EQ(dict[2].first, "JsonData/SettlementProbability");
    EXPECT_EQ(dict[2].second, &Quorl_Framework::SettlementProbabilityData::Instance());
    // With no language document loaded, GetText hands back the key. The change to "Tips" below
    // shows that loading belongs to the first frame.
    EXPECT_EQ(Quorl_Framework::LanguageMgr::GetText("tips"), "tips");

    h.Step();
    EXPECT_FALSE(entry->GetComponent<GameEntry>()->loadFailed());
    EXPECT_EQ(Quorl_Framework::LanguageMgr::GetText("tips"), "Tips");
    // These two checks depend on the shipped data: offline needs a record with id 1, and the
    // probability document needs eight records.
    EXPECT_NE(Quorl_Framework::OffLineData::Instance().GetDataFromId(1), nullptr);
    EXPECT_EQ(Quorl_Framework::SettlementProbabilityData::Instance().GetLength(), 8);
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty());
}

TEST_F(GameEntryTest, AMissingOrBrokenDocumentEndsTheLoadNamingIt) {
    struct Case {
        const char* broken;    // the document written broken (null: left out)
        const char* missing;   // the document left out
        std::string expected;  // the error
        bool languageLoaded;
    };
    // In this order the holders show how far each load got.
    const Case cases[] = {
        {nullptr, "LanguageData", "The JSON resource \"JsonData/LanguageData\" is missing", false},
        {nullptr, "offline", "The JSON resource \"JsonData/offline\" is missing", true},
        {"SettlementProbability", nullptr,
         "The JSON resource \"JsonData/SettlementProbability\" is malformed: datas[0]: "
         "\"probability\" is not a 32-bit integer",
         true},
    };
    for (const auto& c : cases) {
        gapshot_test::ScratchAssets assets;
        for (const char* name : {"LanguageData", "offline", "SettlementProbability"}) {
            const std::string n = name;
            // The null test comes first because comparing a std::string with a null pointer is
            // undefined.
            if (c.missing && n == c.missing) continue;
            if (c.broken && n == c.broken)
                assets.Write(n, R"({"datas": [{"id": 1, "probability": "high"}]})");
            else
                assets.Copy(n);
        }
        // LoadJson is called directly and no frame is stepped, so the entry made in SetUp loads
        // nothing in between.
        auto* loader = GameObject::Create("OtherEntry")->AddComponent<GameEntry>();
        h.log().Clear();
        EXPECT_FALSE(loader->LoadJson());
        EXPECT_TRUE(loader->loadFailed());
        EXPECT_EQ(loader->loadError(), c.expected);
        // Exactly one error: the load ends at the first document that fails.
        EXPECT_EQ(h.log().Texts(engine::LogLevel::Error), std::vector<std::string>{c.expected});
        // The holders keep their content from case to case. LanguageData is still empty in the
        // first case, and the second fills it for good, so a missing LanguageData has to be tried
        // first.
        EXPECT_EQ(Quorl_Framework::LanguageData::Instance().GetLength() > 0, c.languageLoaded);
        // This document is last in the list, so in each case it was either not reached or refused.
        EXPECT_EQ(Quorl_Framework::SettlementProbabilityData::Instance().GetLength(), 0);
    }
}

TEST_F(GameEntryTest, StartsTheTimerServiceOnce) {
    h.Step();
    int fired = 0;
    // Registered after the first frame with no delay, so it is due on the next step if that frame
    // started the service.
    Timer::Register(0.0f, [&](const TimerObjs&) { ++fired; });
    h.Step();
    EXPECT_EQ(fired, 1);
    // The warning proves that an Init had already taken place, and the test itself made none
    // before this one.
    Timer::Init();
    EXPECT_EQ(h.log().Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Timer.Init: the timer service is already initialised"});
}

TEST_F(GameEntryTest, ItsObjectAndTimersSurviveSceneLoads) {
    h.Step();
    int fired = 0;
    // With -1 the timer goes on past its first firing. Four steps of 0.25 make one second, hence
    // two firings, both after the scene change.
    Timer::Register(0.5f, -1, [&](const TimerObjs&) { ++fired; });
    // A child made by the test must be kept along with its parent.
    GameObject* child = GameObject::Create("child", entry->transform());
    engine::Engine::Get().LoadSceneNow(1);
    EXPECT_TRUE(entry->dontDestroyOnLoad());
    // Shows that the new scene was really built; without it the surviving objects would prove
    // nothing.
    ASSERT_NE(GameObject::Find("SceneObject"), nullptr);
    EXPECT_EQ(GameObject::Find("GameEntry"), entry);
    EXPECT_EQ(child->transform()->parent(), entry->transform());
    h.Step(4, 0.25f);
    EXPECT_EQ(fired, 2);
}

}  // namespace
