#pragma once
// A small game scene built in code around a real GameAllManager: "env", the "world" with the five
// places of "posDefine", five tower slots and the cannon rig with its camera, resource lists
// whose templates are named so a test can tell which one was copied, the real configuration and
// a fresh player. The interface controller is left out (every call to it is skipped).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GameResConfig.h"
#include "game/battle/TowerBuilder.h"
#include "game/data/DataManager.h"
#include "game/setup/GameSetup.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/IronSourceTypes.h"
#include "plugins/ads/ScriptedAdProvider.h"
#include "plugins/publisher/AnalyticsLog.h"
#include "tests/game/battle/StartSceneFixture.h"
#include "tests/game/data/DataTestSupport.h"

namespace managertest {

using Script::Data::DataManager;

// World places of the five towers: pos0 straight ahead of the rig, the others along a bend.
inline const engine::Vec3 kPlaces[5] = {
    {0, 0, 18}, {8, 0, 40}, {-6, 0, 64}, {10, 0, 90}, {0, 0, 118}};
inline const float kTurns[5] = {0, 30, -20, 45, 0};

inline std::string Text(const engine::Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}
inline void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-3f))) << Text(a) << " vs " << Text(b);
}

class ManagerTest : public starttest::StartSceneTest {
  protected:
    void SetUp() override {
        StartSceneTest::SetUp();
        ASSERT_TRUE(Data().Start()) << Data().ConfigFault();
        ads = &plugins::ads::ScriptedAdProvider::Install();
        auto& agent = plugins::ads::IronSource::Agent();
        agent.init("key", {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
        agent.init("key", {plugins::ads::IronSourceAdUnits::INTERSTITIAL});
        engine::Application::setInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        res = MakeRes();
        BuildWorld();
    }

    static DataManager& Data() { return DataManager::Instance(); }
    static Script::Data::User& Player() { return Data().User(); }

    // The manager on its object; its first frame (Start) runs at the next step.
    GameAllManager* AddManager() {
        auto* go = engine::GameObject::Create("GameAllManager");
        auto* m = go->AddComponent<GameAllManager>();
        m->bullet = cannon;
        for (TowerBuilder* s : slots)
            m->builders.emplace_back(s);
        m->res = res;
        return m;
    }
    // The manager with its first frame run, on `level` as the player's current one.
    GameAllManager* StartManagerAt(int level) {
        Player().chapter = level;
        GameAllManager* m = AddManager();
        h.Step(1);
        return m;
    }

    // The first level from `from` on with at least `minTowers` towers whose number passes `keep`.
    template <class Keep>
    static int FindLevel(int from, size_t minTowers, Keep keep) {
        for (int level = from; level <= 300; ++level) {
            const auto towers = Data().GetTowerChaper(level);
            if (towers && towers->size() >= minTowers && keep(level)) return level;
        }
        ADD_FAILURE() << "no level with " << minTowers << " towers in the configuration";
        return from;
    }
    static int NeedTime(int towerId) { return Data().GetTowerConfig(towerId)->needTime(); }

    // The names of the events sent through the analytics log ("level_3_1", "Diamond_num"...),
    // in order, from the calls that carry an event name.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        std::ifstream in(data / plugins::publisher::AnalyticsLog::kFileName);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j.value("event", "") != "logByFlurry") continue;
            const auto& params = j.at("params");
            if (!params.empty() && params[0].contains("value") && params[0]["value"].is_string())
                names.push_back(params[0]["value"].get<std::string>());
        }
        return names;
    }
    // The first (integer) argument of every call of an SDK method, in order.
    std::vector<int> FirstIntArgs(const std::string& method) const {
        std::vector<int> args;
        std::ifstream in(data / plugins::publisher::AnalyticsLog::kFileName);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j.value("event", "") != method) continue;
            const auto& params = j.at("params");
            if (!params.empty() && params[0].contains("value") &&
                params[0]["value"].is_number_integer())
                args.push_back(params[0]["value"].get<int>());
        }
        return args;
    }
    bool SentEvent(const std::string& name) const {
        const auto names = EventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // The scene's roots and parts.
    engine::GameObject* env = nullptr;
    engine::GameObject* world = nullptr;
    engine::GameObject* posDefine = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* camera = nullptr;
    BulletsGun* cannon = nullptr;
    std::vector<TowerBuilder*> slots;
    std::shared_ptr<GameResConfig> res;
    plugins::ads::ScriptedAdProvider* ads = nullptr;

  private:
    void BuildWorld() {
        env = engine::GameObject::Create("env");
        world = engine::GameObject::Create("world");
        posDefine = engine::GameObject::Create("posDefine", world->transform());
        for (int i = 0; i < 5; ++i) {
            auto* place =
                engine::GameObject::Create("pos" + std::to_string(i), posDefine->transform());
            place->transform()->setLocalPosition(kPlaces[i]);
            place->transform()->setLocalEulerAngles({0, kTurns[i], 0});
        }
        auto* slotsRoot = engine::GameObject::Create("slots", world->transform());
        for (int i = 0; i < 5; ++i) {
            auto* slot =
                engine::GameObject::Create("slot" + std::to_string(i), slotsRoot->transform());
            slots.push_back(slot->AddComponent<TowerBuilder>());
        }
        rig = engine::GameObject::Create("rig", world->transform());
        rig->transform()->setLocalPosition({3, 0, -2});  // away from home, so a reset shows
        rig->transform()->setLocalEulerAngles({0, 50, 0});
        auto* cannonGo = engine::GameObject::Create("cannon", rig->transform());
        cannonGo->AddComponent<engine::AudioSource>()->playOnAwake = false;
        cannon = cannonGo->AddComponent<BulletsGun>();
        camera = engine::GameObject::Create("Main Camera", rig->transform());
        camera->setTag("MainCamera");
        camera->transform()->setLocalPosition({0, 10.69f, -7.85f});
        camera->transform()->setLocalEulerAngles({30, 0, 0});
    }

    // Templates named after their list and index ("scene6", "effect10"...).
    static std::shared_ptr<engine::GameObject> Template(const std::string& name,
                                                        engine::GameObject* root) {
        root->setName(name);
        return std::shared_ptr<engine::GameObject>(root, [](engine::GameObject*) {});
    }
    static std::shared_ptr<GameResConfig> MakeRes() {
        auto r = std::make_shared<GameResConfig>();
        engine::AssetScope assets;
        for (int n = 1; n <= 8; ++n) {
            auto* scene = engine::GameObject::Create("scene");
            auto* road = engine::GameObject::Create("road", scene->transform());
            for (int i = 0; i < 5; ++i)
                engine::GameObject::Create("piece" + std::to_string(i), road->transform());
            r->scences.push_back(Template("scene" + std::to_string(n), scene));
        }
        r->HitEffect.resize(17);
        for (int i : {8, 10})
            r->HitEffect[i] =
                Template("effect" + std::to_string(i), engine::GameObject::Create("e"));
        r->towerTops.resize(9);
        auto* chest = engine::GameObject::Create("chest");
        auto* box = engine::GameObject::Create("box", chest->transform());
        auto* bone = engine::GameObject::Create("Bone008", box->transform());
        engine::GameObject::Create("Dummy001", bone->transform());
        engine::GameObject::Create("effect_glow", chest->transform(), false);
        r->towerTops[8] = Template("chest", chest);
        for (int item : {7, 12}) {
            const int model = Data().GetItemConfig(item)->shopModel;
            if (static_cast<int>(r->cannoons.size()) <= model) r->cannoons.resize(model + 1);
            r->cannoons[model] =
                Template("drone" + std::to_string(item), engine::GameObject::Create("d"));
        }
        r->sounds.resize(7);
        for (int i : {1, 3})
            r->sounds[i] = std::make_shared<engine::AudioClip>("sound" + std::to_string(i), 8000, 1,
                                                               std::vector<float>(8000, 0.0f));
        return r;
    }
};

}  // namespace managertest
