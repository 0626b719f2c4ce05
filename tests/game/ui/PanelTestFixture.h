/*
 * Prepares the services a reward panel needs and offers helpers to build, press and read a panel
 * by path. SetUp starts the data manager first, then the timer and the tables, and last the ads
 * with their recorders. Node, and through it Add, VideoButtonAt and ButtonLook, creates what is
 * missing on a path, while TextOf, Shown and Press only look it up. What a panel reports and what
 * a video earns land in analytics and rewards, which the tests read back after stepping or
 * pressing.
 */
#pragma once
// Shared pieces of the reward panel tests: a real config.db and profile, the packaged JSON
// tables, the timer service on its tick relay, the scripted ad network with recorded analytics,
// and small interface trees built by path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsSeams.h"
#include "game/data/DataManager.h"
#include "game/framework/Behaviour.h"
#include "game/framework/LanguageData.h"
#include "game/framework/OffLineData.h"
#include "game/framework/SettlementProbabilityData.h"
#include "game/framework/Timer.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/ScriptedAdProvider.h"
#include "tests/game/ads/AdsTestFixture.h"
#include "tests/game/data/DataTestSupport.h"

namespace panels_test {

class PanelTest : public datatest::DataTest {
  protected:
    // A subclass with its own SetUp calls this one first. An ASSERT that fails here leaves only
    // this function, so the subclass's SetUp still runs on; GoogleTest then skips the test body.
    void SetUp() override {
        DataTest::SetUp();
        PackageRealConfig();
        ASSERT_TRUE(data().Start()) << data().ConfigFault();
        engine::GameObject::Create("Framework")->AddComponent<Quorl_Framework::Behaviour>();
        Quorl_Framework::Timer::Init();
        LoadTable(Quorl_Framework::LanguageData::Instance(), "JsonData/LanguageData");
        LoadTable(Quorl_Framework::SettlementProbabilityData::Instance(),
                  "JsonData/SettlementProbability");
        LoadTable(Quorl_Framework::OffLineData::Instance(), "JsonData/offline");

        ads = &plugins::ads::ScriptedAdProvider::Install();
        auto& agent = plugins::ads::IronSource::Agent();
        agent.init("key", {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
        agent.init("key", {plugins::ads::IronSourceAdUnits::INTERSTITIAL});
        analytics = std::make_shared<Script::Utils::test::RecordingAnalytics>();
        Script::Utils::AdsSeams::UseAnalytics(analytics);
        // The seams write the earned reward types through this pointer, so the rewards vector must
        // live as long as they are in use.
        Script::Utils::AdsSeams::Use(
            std::make_shared<Script::Utils::test::RecordingSeams>(&rewards));
        // Starts each case online, whatever an earlier one left set.
        SetOnline(true);
    }

    static Script::Data::DataManager& data() { return Script::Data::DataManager::Instance(); }
    static Script::Data::User& user() { return data().User(); }

    static void SetOnline(bool online) {
        engine::Application::setInternetReachability(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }

    // Takes a table whose SetData returns true on success and otherwise explains itself in the
    // error text. A failed ASSERT returns from this call alone, so SetUp goes on to the next
    // table.
    template <class Table>
    static void LoadTable(Table& table, const std::string& path) {
        const auto text = engine::Resources::LoadText(path);
        ASSERT_TRUE(text) << path;
        std::string error;
        ASSERT_TRUE(table.SetData(*text, error)) << error;
    }

    // The object at `path` under `root`, made (with interface transforms) where missing.
    static engine::GameObject* Node(engine::GameObject* root, const std::string& path) {
        engine::GameObject* at = root;
        size_t start = 0;
        // Takes one name per turn: for "confirm2/text" the slash at 8 gives "confirm2", then the
        // rest from 9 gives "text" and the loop breaks. An empty path returns root itself.
        while (start < path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            engine::Transform* child = at->transform()->Find(name);
            at = child ? child->gameObject()
                       : engine::GameObject::Create<engine::RectTransform>(name, at->transform());
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    template <class T>
    static T* Add(engine::GameObject* root, const std::string& path) {
        engine::GameObject* go = Node(root, path);
        // A component already there is returned, so adding the same path twice does not double it.
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    static std::string TextOf(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        // A missing text yields a marker with the path, so a failed comparison tells where it
        // looked.
        return text ? text->text : "<no text at " + path + ">";
    }
    // Reads the object's own flag, so a child of a hidden parent can still count as shown. A
    // missing path gives false, the same as a hidden object.
    static bool Shown(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
    static void Press(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root->transform()->Find(path);
        auto* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
        // A failure here ends Press only; the calling test goes on to its next line.
        ASSERT_NE(button, nullptr) << path;
        button->Press();
    }
    // A rewarded-video button: Button and Image, with "ready_icon" / "unready_icon" images
    // carrying sprites named "ready" / "unready", and a "text".
    static engine::GameObject* VideoButtonAt(engine::GameObject* root, const std::string& path) {
        Add<engine::Button>(root, path);
        Add<engine::Image>(root, path);
        for (const char* icon : {"ready", "unready"}) {
            auto* image = Add<engine::Image>(root, path + "/" + icon + "_icon");
            image->sprite = std::make_shared<engine::Sprite>();
            // ButtonLook tells the two looks apart by this name.
            image->sprite->name = icon;
        }
        Add<engine::Text>(root, path + "/text");
        return Node(root, path);
    }
    // The name of the sprite the button's own image shows ("" for none).
    static std::string ButtonLook(engine::GameObject* root, const std::string& path) {
        // Node makes the path where it is missing; an object made that way has no Image, so the
        // result is "".
        auto* image = Node(root, path)->GetComponent<engine::Image>();
        return image && image->sprite ? image->sprite->name : "";
    }
    // A hidden panel root under a canvas-like parent; shown later as the game would.
    static engine::GameObject* HiddenRoot(const std::string& name, engine::Transform* parent) {
        return engine::GameObject::Create<engine::RectTransform>(name, parent, false);
    }
    // The analytics lines since the last call.
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        // The swap empties the recorder, so a line is handed out once and the next call starts
        // from here.
        out.swap(analytics->lines);
        return out;
    }
    // Lines of the given analytics kind ("page", "click", "event") among `lines`.
    static std::vector<std::string> Only(const std::vector<std::string>& lines,
                                         const std::string& kind) {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test; the added space keeps "page" from taking a line that starts with "pages".
        for (const auto& l : lines)
            if (l.rfind(kind + " ", 0) == 0) out.push_back(l);
        return out;
    }

    plugins::ads::ScriptedAdProvider* ads = nullptr;
    std::shared_ptr<Script::Utils::test::RecordingAnalytics> analytics;
    std::vector<Script::Utils::REWARD_TYPE> rewards;
};

}  // namespace panels_test
