/*
 * These tests cover how work crosses threads between the game, the publisher's SDK thread and
 * Android's UI thread. Loom takes actions from any thread and runs them on the main thread when a
 * frame is stepped. Status functions go the other way: registered by the game, they run on the SDK
 * thread and fill the map that ends up in the analytics file. Results of another thread are read
 * only after a join or a wait for that thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/android/AndroidJava.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/publisher/AndroidBridge.h"
#include "game/publisher/DummyBridge.h"
#include "game/publisher/Loom.h"
#include "game/publisher/PublisherTypes.h"
#include "plugins/android/AndroidDevice.h"
#include "tests/game/publisher/PublisherFixture.h"

using namespace engine;
using Halden::Library::Loom;

namespace {

// Counts live root objects by name, skipping those already marked for destruction. A Loom
// component on an object with another name is not counted, which the scene test relies on.
int LoomObjects() {
    int n = 0;
    for (GameObject* root : Engine::Get().RootObjects())
        if (root->name() == "Loom" && !root->pendingDestroy()) ++n;
    return n;
}

class LoomTest : public test::EngineTest {};

// Four workers post 25 actions each, and a single frame must run all 100 in the order they were
// posted. Calling Init twice first shows that it adds no second object.
TEST_F(LoomTest, ActionsFromOtherThreadsRunOnTheMainThreadInArrivalOrder) {
    Loom::Init();
    Loom::Init();
    EXPECT_EQ(LoomObjects(), 1);

    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::mutex order;
    std::vector<int> posted;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 25; ++i) {
                // Posting and noting the order under one lock gives the arrival order.
                std::lock_guard lock(order);
                // Unique for each action, since i stays below 100: worker 2's seventh action is
                // 206. The action captures it by value because it runs long after this loop has
                // ended.
                const int id = w * 100 + i;
                posted.push_back(id);
                Loom::ExecuteOnMainThread([&, id] {
                    ran.push_back(id);
                    threads.push_back(std::this_thread::get_id());
                });
            }
            // Null actions are dropped when posted: the four sent here do not appear in the
            // pending count of 100.
            Loom::ExecuteOnMainThread(nullptr);
        });
    }
    for (auto& t : workers)
        t.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the next frame";
    EXPECT_EQ(Loom::pending(), 100u);

    h.Step();
    EXPECT_EQ(ran, posted);
    for (const auto& id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(Loom::pending(), 0u);
}

// Posting and running overlap here, so an action lost or run twice during the handover would
// change the total of 1,500.
TEST_F(LoomTest, ThreadsKeepPostingWhileTheMainThreadRunsTheQueue) {
    Loom::Init();
    constexpr int kPerWorker = 500;
    int ran = 0;  // main thread only
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < kPerWorker; ++i)
                Loom::ExecuteOnMainThread([&] { ++ran; });
        });
    }
    // The frame limit ends the loop if an action gets lost, so the test fails instead of hanging.
    for (int frame = 0; ran < 3 * kPerWorker && frame < 100'000; ++frame)
        h.Step();
    for (auto& t : workers)
        t.join();
    // Picks up whatever was posted after the last frame of the loop; after the joins nothing more
    // can arrive.
    h.Step();
    EXPECT_EQ(ran, 3 * kPerWorker);
}

// A Loom that held a non-recursive lock on its queue while running an action would hang here,
// because the first action posts the second.
TEST_F(LoomTest, AnActionQueuedByAnActionRunsInTheSameFrame) {
    Loom::Init();
    std::vector<std::string> ran;
    Loom::ExecuteOnMainThread([&] {
        ran.push_back("first");
        Loom::ExecuteOnMainThread([&] { ran.push_back("second"); });
    });
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

// An action posted before Init is kept, not dropped, and runs in the first frame with an instance.
// After the instance is destroyed, Init can make a new one.
TEST_F(LoomTest, ActionsWaitForAnInstanceAndTheInstanceOwnsItsObject) {
    bool ran = false;
    Loom::ExecuteOnMainThread([&] { ran = true; });
    h.Step();
    EXPECT_FALSE(ran);

    Loom::Init();
    h.Step();
    EXPECT_TRUE(ran);

    Destroy(Loom::Instance());
    h.Step();
    EXPECT_EQ(Loom::Instance(), nullptr);
    EXPECT_EQ(LoomObjects(), 0) << "the instance takes its object with it";
    Loom::Init();
    EXPECT_NE(Loom::Instance(), nullptr);
}

TEST_F(LoomTest, ALoomMadeByASceneServesAsTheInstance) {
    RegisterPublisherTypes();
    const TypeInfo* type = TypeRegistry::Find("Loom");
    ASSERT_NE(type, nullptr);
    // The object has another name on purpose: LoomObjects would count one made by Init but not
    // this one, so zero below means that Init added nothing.
    GameObject* go = GameObject::Create("SceneLoom");
    Component* loom = go->AddComponentInstance(type->create());
    EXPECT_EQ(Loom::Instance(), loom);
    Loom::Init();
    EXPECT_EQ(LoomObjects(), 0) << "Init keeps the instance there is";
}

class StatusCollectorTest : public PublisherTest {
  protected:
    // Picks the onCollectStatus records out of the log. A missing file gives an empty list, while
    // a malformed line makes the parser throw and so fails the test.
    std::vector<nlohmann::json> StatusLines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(std::filesystem::path(h.dataFolder()) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "onCollectStatus") out.push_back(j);
        }
        return out;
    }
};

TEST_F(StatusCollectorTest, StatusFunctionsFillTheJavaMapOnTheSdkThread) {
    // Starts as true so that the check below also fails if the function never runs. It is atomic
    // because the SDK thread writes it.
    std::atomic<bool> onMainThread{true};
    const auto mainThread = std::this_thread::get_id();
    TarnwickSDK::SetStatusCollector([&](std::map<std::string, std::string>& status) {
        onMainThread = std::this_thread::get_id() == mainThread;
        EXPECT_TRUE(status.empty());
        status["scene"] = "battle";
    });
    TarnwickSDK::SetStatusCollector([](std::map<std::string, std::string>& status) {
        EXPECT_TRUE(status.empty()) << "each function starts from an empty map";
        status["level"] = "7";
    });
    // A null function is ignored, which leaves the count at 2.
    TarnwickSDK::SetStatusCollector(nullptr);
    EXPECT_EQ(TarnwickSDK::Core().statusCollectorImpl->count(), 2u);

    TarnwickSDK::LogMainPageShow();
    // The functions refer to this test's local variables, so the SDK thread must be finished with
    // them before they are read or go out of scope.
    plugins::publisher::WaitForSdkThread();
    EXPECT_FALSE(onMainThread);

    const auto lines = StatusLines();
    ASSERT_EQ(lines.size(), 1u);
    // Each function filled a map of its own, yet one record holds both entries: the results are
    // merged into the same Java map.
    EXPECT_EQ(lines[0]["params"][0]["value"],
              nlohmann::json::parse(R"({"scene":{"type":"java.lang.String","value":"battle"},
                                        "level":{"type":"java.lang.String","value":"7"}})"));
}

// The line passes through two threads: collecting on the SDK thread only queues it, and the next
// frame writes it.
TEST_F(StatusCollectorTest, TheDebugLineIsHandedToTheMainThreadThroughLoom) {
    plugins::publisher::CollectStatus();
    plugins::publisher::WaitForSdkThread();
    EXPECT_FALSE(h.log().Contains("Lumo层开始收集状态打点")) << "not written on the SDK thread";
    EXPECT_EQ(Loom::pending(), 1u);
    h.Step();
    EXPECT_EQ(DebugLines(), std::vector<std::string>{"Lumo层开始收集状态打点"});
}

TEST_F(StatusCollectorTest, WithoutStatusFunctionsTheJavaMapComesBackUnchanged) {
    plugins::publisher::CollectStatus();
    plugins::publisher::WaitForSdkThread();
    // With no functions registered nothing is put into the map, but the status record is still
    // sent, with an empty value.
    EXPECT_TRUE(CallRecorder::Calls("put", "java.util.HashMap").empty());
    const auto lines = StatusLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["params"][0]["value"].empty());
}

class AndroidBridgeTest : public test::EngineTest {
  protected:
    void SetUp() override {
        plugins::RegisterAndroidFrameworkStandIns();
        CallRecorder::Start();
    }
};

TEST_F(AndroidBridgeTest, InitTouchesTheApplicationAndActionsRunOnTheUiThread) {
    auto& bridge = Halden::Library::AndroidBridge::Instance();
    ASSERT_FALSE(bridge.currentActivity().isNull());
    bridge.Init();
    EXPECT_EQ(CallRecorder::Calls("getApplication", "android.app.Activity").size(), 1u);

    std::atomic<bool> ran{false};
    std::thread::id thread;
    bridge.RunOnUiThread([&] {
        // Written before ran is set and read only after WaitIdle. A thread id that was never
        // assigned would also differ from the main thread's, so the check of ran is what proves
        // the action took place.
        thread = std::this_thread::get_id();
        ran = true;
    });
    plugins::android::AndroidDevice::Get().uiThread().WaitIdle();
    EXPECT_TRUE(ran);
    EXPECT_NE(thread, std::this_thread::get_id());
}

// With no activity both calls must return quietly. The action is dropped rather than run on the
// calling thread, and no Java runOnUiThread call is made.
TEST_F(AndroidBridgeTest, WithoutAnActivityNothingHappens) {
    plugins::android::AndroidDevice::Get().hasActivity = false;
    auto& bridge = Halden::Library::AndroidBridge::Instance();
    EXPECT_TRUE(bridge.currentActivity().isNull());
    bool ran = false;
    bridge.Init();
    bridge.RunOnUiThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(CallRecorder::Calls("runOnUiThread").empty());
    Halden::Library::DummyBridge().Init();
}

}  // namespace
