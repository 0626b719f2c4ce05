#pragma once
// The interface canvas of the game scene, built in code with every path the controller finds,
// over the real configuration and player data, the scripted ad network and a battle manager
// that only holds its settings (disabled, so it builds no level of its own). Analytics are read
// from what reached the publisher's SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/CallRecorder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "game/battle/GameAllManager.h"
#include "game/battle/GameResConfig.h"
#include "game/data/DataManager.h"
#include "game/framework/LanguageData.h"
#include "game/publisher/TarnwickLumoSDKCore.h"
#include "game/publisher/TarnwickSDK.h"
#include "game/setup/GameSetup.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/TipItem.h"
#include "game/ui/UiController.h"
#include "game/ui/UiPaths.h"
#include "plugins/ads/IronSource.h"
#include "plugins/ads/ScriptedAdProvider.h"
#include "tests/game/data/DataTestSupport.h"

namespace hudtest {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;

// Pictures the controller copies between images, told apart by name.
inline std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

class HudTest : public datatest::DataTest {
  protected:
    static constexpr int kLevel = 7;

    void SetUp() override {
        DataTest::SetUp();
        std::filesystem::create_directories(data);
        SetupGame();
        PackageRealConfig();
        ASSERT_TRUE(Dm().Start()) << Dm().ConfigFault();
        ads = &plugins::ads::ScriptedAdProvider::Install();
        auto& agent = plugins::ads::IronSource::Agent();
        agent.init("key", {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
        agent.init("key", {plugins::ads::IronSourceAdUnits::INTERSTITIAL});
        TarnwickSDK::Core();
        engine::CallRecorder::Start();
        engine::Screen::SetResolution(1080, 1920, true);
        // The texts by key, as the framework's entry loads them at start-up.
        const auto table = engine::Resources::LoadText("JsonData/LanguageData");
        ASSERT_TRUE(table.has_value());
        std::string error;
        ASSERT_TRUE(Quorl_Framework::LanguageData::Instance().SetData(*table, error)) << error;
    }

    // Builds the battle manager and the canvas and runs the controller's first frame.
    void StartInterface() {
        BuildBattleManager();
        BuildCanvas();
        FirstFrame();
    }
    // The same over the canvas the game ships.
    void StartShippedInterface() {
        BuildBattleManager();
        auto prefab = engine::PrefabLibrary::Load("prefabs/ui/GameCanvas");
        ASSERT_TRUE(prefab.ok()) << prefab.error();
        canvasGo = engine::Instantiate(prefab.value().get(), nullptr);
        ASSERT_NE(canvasGo, nullptr);
        canvasGo->setName("Canvas");  // as the game scene names its instance
        ui = canvasGo->GetComponent<UiController>();
        ASSERT_NE(ui, nullptr);
        FirstFrame();
    }

    static Script::Data::DataManager& Dm() { return Script::Data::DataManager::Instance(); }
    static Script::Data::User& Player() { return Dm().User(); }

    GameObject* At(const std::string& path) const { return h.Object("Canvas/" + path); }
    bool Shown(const std::string& path) const {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    template <class T>
    T* Part(const std::string& path) const {
        GameObject* go = At(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& path) const { return h.TextAt("Canvas/" + path); }
    std::string SpriteName(const std::string& path) const {
        auto* image = Part<Image>(path);
        return image && image->sprite ? image->sprite->name : "";
    }

    // The SDK calls of the analytics kind since the last call, as `member "arg" ...`.
    static std::vector<std::string> Analytics() {
        std::vector<std::string> out;
        for (const engine::JavaCall& c : engine::CallRecorder::Calls()) {
            if (c.kind != engine::JavaCallKind::Static ||
                c.className != TarnwickLumoSDKCore::SdkClass)
                continue;
            if (c.member.rfind("log", 0) != 0) continue;
            std::string s = c.member;
            for (const engine::JavaValue& a : c.args)
                s += " " + a.Describe();
            out.push_back(s);
        }
        engine::CallRecorder::Clear();
        return out;
    }
    // The plain events sent (logByFlurry), in order, since the last call.
    static std::vector<std::string> FlurryEvents() {
        std::vector<std::string> out;
        for (const std::string& line : Analytics())
            if (line.rfind("logByFlurry ", 0) == 0) out.push_back(line.substr(12));
        return out;
    }

    plugins::ads::ScriptedAdProvider* ads = nullptr;
    GameAllManager* battle = nullptr;
    std::shared_ptr<GameResConfig> res;
    UiController* ui = nullptr;
    GameObject* canvasGo = nullptr;
    GameObject* camera = nullptr;

  private:
    void FirstFrame() {
        battle->uiManager = ui;
        h.Step(1);
        engine::CallRecorder::Clear();
    }

    void BuildBattleManager() {
        res = std::make_shared<GameResConfig>();
        for (int i = 0; i < 16; ++i)
            res->sounds.push_back(std::make_shared<engine::AudioClip>(
                "sound" + std::to_string(i), 8000, 1, std::vector<float>(8000, 0.0f)));
        for (int i = 0; i < 40; ++i) {
            res->itemIcons.push_back(NamedSprite("icon" + std::to_string(i)));
            res->itemIconShadows.push_back(NamedSprite("shadow" + std::to_string(i)));
        }
        GameObject* go = GameObject::Create("GameAllManager", nullptr, false);
        battle = go->AddComponent<GameAllManager>();
        battle->SetEnabled(false);
        battle->res = res;
        battle->gameLevel = kLevel;
        go->SetActive(true);

        camera = GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform()->setLocalPosition({0, 3.17f, -7.23f});
    }

    static RectTransform* Node(const std::string& name, engine::Transform* parent,
                               Vec2 pos = {0, 0}, Vec2 size = {100, 100}, bool active = true) {
        GameObject* go = GameObject::Create<RectTransform>(name, parent, active);
        auto* rt = go->transformAs<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return rt;
    }
    static Image* Img(const std::string& name, engine::Transform* parent, Vec2 pos = {0, 0},
                      Vec2 size = {100, 100}, bool active = true) {
        auto* image = Node(name, parent, pos, size, active)->gameObject()->AddComponent<Image>();
        image->sprite = NamedSprite(name);
        return image;
    }
    static Text* Txt(const std::string& name, engine::Transform* parent, bool active = true) {
        auto* text =
            Node(name, parent, {0, 0}, {100, 40}, active)->gameObject()->AddComponent<Text>();
        text->raycastTarget = false;
        return text;
    }
    static RectTransform* Btn(const std::string& name, engine::Transform* parent, Vec2 pos) {
        Image* image = Img(name, parent, pos, {120, 80});
        image->gameObject()->AddComponent<engine::Button>();
        return image->rectTransform();
    }
    // A video button: the picture shows whether a video is ready, and a caption.
    static void VideoBtn(const std::string& name, engine::Transform* parent, Vec2 pos) {
        RectTransform* b = Btn(name, parent, pos);
        Img("ready_icon", b, {0, 0}, {10, 10}, false);
        Img("unready_icon", b, {0, 0}, {10, 10}, false);
        Txt("text", b);
    }

    void BuildCanvas() {
        using namespace UiPaths;
        canvasGo = GameObject::Create<RectTransform>(std::string(kCanvas));
        canvasGo->AddComponent<engine::Canvas>()->FitToScreen();
        canvasGo->AddComponent<engine::CanvasScaler>();
        canvasGo->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* root = canvasGo->transform();

        Img(kTouchScreen, root, {0, 0}, {1080, 1920})
            ->gameObject()
            ->AddComponent<engine::TouchButton>();

        auto* home = Node(kStartPanel, root);
        Btn("setBtn", home, {-400, 850});
        Txt("stage_num", home);
        Btn("stage", home, {-200, 850});
        Btn("rankBtn", home, {0, 850});
        Btn("noAdBtn", home, {200, 850});

        auto* hud = Node(kBattlePanel, root);
        auto* laser = Btn("laserBtn", hud, {400, -700});
        Img("showx", laser, {0, 0}, {10, 10});
        Img("timeProgress", laser, {0, 0}, {10, 10})->type = Image::Type::Filled;
        Btn("bulletTimeBtn", hud, {200, -700});
        auto* blood = Node("bloodBg", hud, {0, 800});
        Txt("floorText", blood);
        Img("bloodPrc", blood)->type = Image::Type::Filled;
        Img("ColorBg", blood);
        auto* timeBg = Node("timeBg", blood);
        Img("time_progress", timeBg)->type = Image::Type::Filled;
        Txt("time_text", timeBg);
        Txt("blood_num", blood);
        Txt("time_text", Node("time", hud), false);
        auto* info = Node("stageInfo", hud, {0, 700});
        for (int i = 0; i < 5; ++i)
            Img(std::to_string(i), info, {0, 0}, {10, 10});
        Img("finsp", info, {0, 0}, {10, 10}, false);
        Img("nosp", info, {0, 0}, {10, 10}, false);
        auto* strip = Node("stageParent", hud, {0, 600});
        for (int i = 0; i < 5; ++i)
            Txt("num", Img(std::to_string(i), strip, {0, 0}, {10, 10})->rectTransform());
        Img("active", strip, {0, 0}, {10, 10}, false);
        Img("inactive", strip, {0, 0}, {10, 10}, false);
        Node("stage2", strip);
        Node("stage5", strip);
        auto* hits = Node("hitShow", hud);
        for (const char* kind : {"nmlhit", "dbhit"}) {
            auto* k = Node(kind, hits);
            for (int s = 1; s <= 4; ++s)
                Txt("num", Node("stat" + std::to_string(s), k));
        }

        Node(kFinishPanel, root, {0, 0}, {100, 100}, false)
            ->gameObject()
            ->AddComponent<FinishPanel>();
        auto* fail = Node(kFailPanel, root);
        Btn("retryBtn", fail, {0, -300});
        Btn("rankBtn", fail, {0, -500});
        auto* relive = Node(kRelivePanel, root);
        Btn("confirm", relive, {-200, -400});
        VideoBtn("confirm2", relive, {200, -400});
        Img("progress", Node("progress_bg", relive))->type = Image::Type::Filled;
        for (const char* name :
             {kUpgradePanel, kShopPanel, kStagePanel, kSettingPanel, "RatePanel"})
            Node(name, root, {0, 0}, {100, 100}, false);

        auto* diamondAni = Node(kDiamondAni, root, {0, 0}, {100, 100}, false);
        diamondAni->gameObject()->AddComponent<engine::Animator>();
        auto* fly = Node("fly_text", diamondAni);
        fly->gameObject()->AddComponent<engine::CanvasGroup>();
        Txt("text", fly);

        auto* notice = Node(kUnlockGun, root, {0, 0}, {100, 100}, false);
        Txt("num", Node("diamond", notice));
        Img("ItemIcon", notice);
        Btn("close", notice, {300, 300});

        Img(kLockInput, root, {0, 0}, {1080, 1920}, false);
        Node(kWarning, root, {0, 0}, {100, 100}, false);
        auto* tips = Node("Tips", root, {0, 0}, {100, 100}, false);
        tips->gameObject()->AddComponent<TipItem>();
        auto* tipCanvas = Node("tip_canvas", tips);
        Img("bg", tipCanvas, {0, 0}, {800, 80})->raycastTarget = false;
        Txt("text", tipCanvas);
        Node(kEuropeAgree, root, {0, 0}, {100, 100}, false);
        auto* counters = Node("Panel", root);
        Txt("count", Node("diamond", counters));
        Txt("count", Node("star", counters));

        ui = canvasGo->AddComponent<UiController>();
    }
};

}  // namespace hudtest
