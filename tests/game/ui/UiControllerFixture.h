/*
 * Gives the interface tests a running controller and short ways to read what it shows. SetUp
 * prepares data, ads, the call recorder and texts, but builds no interface. A test class then
 * calls StartInterface or StartShippedInterface, which make the battle manager, then a canvas,
 * then run one frame. The tests act through the harness or call the controller directly, and read
 * the result back by paths relative to the canvas. Both ways of starting fill the same fields, so
 * the readers work on either canvas.
 */
#pragma once
// The interface canvas of the game scene, built in code with every path the controller finds,
// over the real configuration and player data, the scripted ad network and a battle manager
// that only holds its settings (disabled, so it builds no level of its own). Analytics are read
// from what reached the publisher's SDK.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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
    // Each call makes a new sprite, so two pictures of the same name are different objects and
    // tests compare names, not pointers.
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

// A derived SetUp calls this one first, may then change Player(), and starts the interface last,
// because the first frame already shows the player's counters. The HUD tests set 120 diamonds this
// way and read "120" after the start.
class HudTest : public datatest::DataTest {
  protected:
    // Level 7 falls inside a strip of five, 6 to 10, so the strip's first slot reads 6 and the
    // second is the lit one.
    static constexpr int kLevel = 7;

    void SetUp() override {
        DataTest::SetUp();
        std::filesystem::create_directories(data);
        SetupGame();
        // The packaged configuration has to be in place before the data manager starts. If the
        // start fails, the message carries the manager's own fault text.
        PackageRealConfig();
        ASSERT_TRUE(Dm().Start()) << Dm().ConfigFault();
        // The scripted provider is installed before the agent is initialised, once for each ad
        // unit. The pointer is borrowed, not owned.
        ads = &plugins::ads::ScriptedAdProvider::Install();
        auto& agent = plugins::ads::IronSource::Agent();
        agent.init("key", {plugins::ads::IronSourceAdUnits::REWARDED_VIDEO});
        agent.init("key", {plugins::ads::IronSourceAdUnits::INTERSTITIAL});
        // The SDK core is reached once before recording starts, so calls made by that first use
        // stay out of the record.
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
        // The manager and its resources come before the canvas, so parts that look for them in
        // their first frame find them. FirstFrame needs both the manager and the controller.
        BuildBattleManager();
        BuildCanvas();
        FirstFrame();
    }
    // The same over the canvas the game ships.
    void StartShippedInterface() {
        BuildBattleManager();
        auto prefab = engine::PrefabLibrary::Load("prefabs/ui/GameCanvas");
        // A failed ASSERT leaves this function only, so FirstFrame is not run without a
        // controller.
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

    // Gives null when nothing is found at the path, which Shown and Part check for. Callers that
    // use the result directly rely on the object being there.
    GameObject* At(const std::string& path) const { return h.Object("Canvas/" + path); }
    // False for a missing object, an inactive one and one under an inactive parent. To ask about a
    // part of a hidden panel, such as battlePanel/hitShow on the home screen, use activeSelf
    // instead.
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
    // Empty when the object, its image or the sprite is missing, so a comparison with a name fails
    // instead of crashing.
    std::string SpriteName(const std::string& path) const {
        auto* image = Part<Image>(path);
        return image && image->sprite ? image->sprite->name : "";
    }

    // The SDK calls of the analytics kind since the last call, as `member "arg" ...`.
    static std::vector<std::string> Analytics() {
        // Keeps static calls on the SDK class whose member begins with "log", and writes a call
        // with the argument 7 as "logQuestBegin 7". The record is then cleared whole, including
        // calls that were filtered out, so a test can also call this just to start from an empty
        // record.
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
        // Reads through Analytics, so it drops the other recorded calls as well. The prefix
        // "logByFlurry " is 12 characters long, and what remains is the argument as Describe wrote
        // it, with quotes around a string.
        std::vector<std::string> out;
        for (const std::string& line : Analytics())
            if (line.rfind("logByFlurry ", 0) == 0) out.push_back(line.substr(12));
        return out;
    }

    plugins::ads::ScriptedAdProvider* ads = nullptr;
    GameAllManager* battle = nullptr;
    // Shared with the battle manager, so tests can compare a playing clip with an entry here by
    // pointer.
    std::shared_ptr<GameResConfig> res;
    UiController* ui = nullptr;
    GameObject* canvasGo = nullptr;
    GameObject* camera = nullptr;

  private:
    // The manager gets its controller before the frame runs. Clearing the record afterwards keeps
    // start-up calls out of what a test reads.
    void FirstFrame() {
        battle->uiManager = ui;
        h.Step(1);
        engine::CallRecorder::Clear();
    }

    void BuildBattleManager() {
        res = std::make_shared<GameResConfig>();
        // Sixteen silent clips of 8000 samples at 8000 Hz, one second each. The valid entries are
        // 0 to 15, so the HUD test's 99 lies past the list.
        for (int i = 0; i < 16; ++i)
            res->sounds.push_back(std::make_shared<engine::AudioClip>(
                "sound" + std::to_string(i), 8000, 1, std::vector<float>(8000, 0.0f)));
        // The index is part of the name, so a test can tell from "icon" and a number which entry
        // the controller picked.
        for (int i = 0; i < 40; ++i) {
            res->itemIcons.push_back(NamedSprite("icon" + std::to_string(i)));
            res->itemIconShadows.push_back(NamedSprite("shadow" + std::to_string(i)));
        }
        // Created inactive, so the manager is switched off and has its resources and level before
        // the object goes live.
        GameObject* go = GameObject::Create("GameAllManager", nullptr, false);
        battle = go->AddComponent<GameAllManager>();
        battle->SetEnabled(false);
        battle->res = res;
        battle->gameLevel = kLevel;
        go->SetActive(true);

        camera = GameObject::Create("Main Camera");
        camera->setTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        // The home view. The HUD test expects the start of a battle to move the camera from here
        // to a height of 10.69 and a depth of -7.85.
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
    // The sprite takes the node's name. When the controller copies a picture from one image to
    // another, SpriteName on the target tells where it came from.
    static Image* Img(const std::string& name, engine::Transform* parent, Vec2 pos = {0, 0},
                      Vec2 size = {100, 100}, bool active = true) {
        auto* image = Node(name, parent, pos, size, active)->gameObject()->AddComponent<Image>();
        image->sprite = NamedSprite(name);
        return image;
    }
    static Text* Txt(const std::string& name, engine::Transform* parent, bool active = true) {
        auto* text =
            Node(name, parent, {0, 0}, {100, 40}, active)->gameObject()->AddComponent<Text>();
        // A caption lies over its button and would otherwise take the click meant for it.
        text->raycastTarget = false;
        return text;
    }
    // The image gives the button an area to hit. Buttons in a row are placed 200 apart and are 120
    // wide, which leaves 80 clear, so a click at one does not land on its neighbour.
    static RectTransform* Btn(const std::string& name, engine::Transform* parent, Vec2 pos) {
        Image* image = Img(name, parent, pos, {120, 80});
        image->gameObject()->AddComponent<engine::Button>();
        return image->rectTransform();
    }
    // A video button: the picture shows whether a video is ready, and a caption.
    static void VideoBtn(const std::string& name, engine::Transform* parent, Vec2 pos) {
        RectTransform* b = Btn(name, parent, pos);
        // Both pictures start hidden, so one that shows later was switched on by the code under
        // test.
        Img("ready_icon", b, {0, 0}, {10, 10}, false);
        Img("unready_icon", b, {0, 0}, {10, 10}, false);
        Txt("text", b);
    }

    // The folder of a path: "battlePanel/bloodBg" of "battlePanel/bloodBg/bloodPrc".
    static std::string_view ParentPath(std::string_view path) {
        // A path without a slash comes back whole, because the search result then covers the full
        // length.
        return path.substr(0, path.rfind('/'));
    }
    // The parent of a path under the canvas, made with the parents it lacks; `leaf` is the name
    // left to make under it.
    engine::Transform* ParentOf(std::string_view path, std::string& leaf) const {
        // For "battlePanel/bloodBg/bloodPrc" the loop finds or makes battlePanel, then bloodBg
        // under it, and leaves "bloodPrc" as the leaf. Parents made here are plain active nodes of
        // the default size.
        engine::Transform* at = canvasGo->transform();
        for (size_t slash; (slash = path.find('/')) != std::string_view::npos;) {
            const std::string part(path.substr(0, slash));
            engine::Transform* next = at->Find(part);
            at = next ? next : Node(part, at);
            path.remove_prefix(slash + 1);
        }
        leaf = std::string(path);
        return at;
    }
    RectTransform* NodeAt(std::string_view path, Vec2 pos = {0, 0}, Vec2 size = {100, 100},
                          bool active = true) const {
        std::string leaf;
        engine::Transform* parent = ParentOf(path, leaf);
        // The leaf is made without looking for one of that name. A parent that needs its own size,
        // component or hidden state therefore has to be made before its children, or there would
        // be two of it.
        return Node(leaf, parent, pos, size, active);
    }
    Image* ImgAt(std::string_view path, Vec2 pos = {0, 0}, Vec2 size = {100, 100},
                 bool active = true) const {
        std::string leaf;
        engine::Transform* parent = ParentOf(path, leaf);
        return Img(leaf, parent, pos, size, active);
    }
    Text* TxtAt(std::string_view path, bool active = true) const {
        std::string leaf;
        engine::Transform* parent = ParentOf(path, leaf);
        return Txt(leaf, parent, active);
    }
    RectTransform* BtnAt(std::string_view path, Vec2 pos) const {
        std::string leaf;
        engine::Transform* parent = ParentOf(path, leaf);
        return Btn(leaf, parent, pos);
    }
    void VideoBtnAt(std::string_view path, Vec2 pos) const {
        std::string leaf;
        engine::Transform* parent = ParentOf(path, leaf);
        VideoBtn(leaf, parent, pos);
    }

    // Every part the shared list names is made by its path there. The pieces inside a listed
    // part that no shared path names (the HUD's stage marks, floor label and combo digits, the
    // unlock notice's contents, a video button's pictures) are made by name under it.
    void BuildCanvas() {
        using namespace UiPaths;
        canvasGo = GameObject::Create<RectTransform>(std::string(kCanvas));
        canvasGo->AddComponent<engine::Canvas>()->FitToScreen();
        canvasGo->AddComponent<engine::CanvasScaler>();
        // Nothing may play by itself, since tests take isPlaying as proof that a click or gain
        // made the sound.
        canvasGo->AddComponent<engine::AudioSource>()->playOnAwake = false;

        // Covers the whole 1080 by 1920 screen set in SetUp.
        ImgAt(kTouchScreen, {0, 0}, {1080, 1920})
            ->gameObject()
            ->AddComponent<engine::TouchButton>();

        NodeAt(kStartPanel);
        BtnAt(kSetButton, {-400, 850});
        TxtAt(kStageNumber);
        BtnAt(kStageButton, {-200, 850});
        BtnAt(kHomeRankButton, {0, 850});
        BtnAt(kNoAdsButton, {200, 850});

        // Built active like the fail and revive panels below, so finding them hidden after the
        // first frame shows that the controller hid them.
        auto* hud = NodeAt(kBattlePanel);
        BtnAt(kLaserButton, {400, -700});
        ImgAt(kLaserReady, {0, 0}, {10, 10});
        ImgAt(kLaserProgress, {0, 0}, {10, 10})->type = Image::Type::Filled;
        BtnAt(kSlowButton, {200, -700});
        // The floor label comes first: the HUD writes the first text under the bar.
        Txt("floorText", NodeAt(ParentPath(kBloodFront), {0, 800}));
        // Filled images are the ones whose fillAmount the controller drives and the tests read.
        ImgAt(kBloodFront)->type = Image::Type::Filled;
        ImgAt(kBloodBack);
        ImgAt(kTowerTimeBar)->type = Image::Type::Filled;
        TxtAt(kTowerTimeText);
        TxtAt(kBloodNumber);
        TxtAt(kCountdownDigit, false);
        auto* info = Node("stageInfo", hud, {0, 700});
        // Five dots, with two hidden images that serve as the pictures for them. For three towers
        // with one cleared, dots 0 to 2 show, dot 0 with "finsp" and the others with "nosp".
        for (int i = 0; i < 5; ++i)
            Img(std::to_string(i), info, {0, 0}, {10, 10});
        Img("finsp", info, {0, 0}, {10, 10}, false);
        Img("nosp", info, {0, 0}, {10, 10}, false);
        auto* strip = Node("stageParent", hud, {0, 600});
        // Five level slots with a number each. "active" and "inactive" below are picture sources
        // again: at level 7 slot 1 takes "active" and the others "inactive".
        for (int i = 0; i < 5; ++i)
            Txt("num", Img(std::to_string(i), strip, {0, 0}, {10, 10})->rectTransform());
        Img("active", strip, {0, 0}, {10, 10}, false);
        Img("inactive", strip, {0, 0}, {10, 10}, false);
        Node("stage2", strip);
        Node("stage5", strip);
        auto* hits = NodeAt(kHitCount);
        // Two looks, normal and double damage, with four tiers each. A count of 20 in the normal
        // look is written to nmlhit/stat2/num.
        for (const char* kind : {"nmlhit", "dbhit"}) {
            auto* k = Node(kind, hits);
            for (int s = 1; s <= 4; ++s)
                Txt("num", Node("stat" + std::to_string(s), k));
        }

        NodeAt(kFinishPanel, {0, 0}, {100, 100}, false)->gameObject()->AddComponent<FinishPanel>();
        NodeAt(kFailPanel);
        BtnAt(kRetryButton, {0, -300});
        BtnAt(kFailRankButton, {0, -500});
        NodeAt(kRelivePanel);
        BtnAt(kGiveUpButton, {-200, -400});
        VideoBtnAt(kVideoReviveButton, {200, -400});
        ImgAt(kReviveProgress)->type = Image::Type::Filled;
        for (const char* name : {kUpgradePanel, kShopPanel, kStagePanel, kSettingPanel})
            NodeAt(name, {0, 0}, {100, 100}, false);
        // Not a shared path: only the rating prompt looks for it.
        NodeAt("RatePanel", {0, 0}, {100, 100}, false);

        NodeAt(kDiamondAni, {0, 0}, {100, 100}, false)
            ->gameObject()
            ->AddComponent<engine::Animator>();
        auto* fly = NodeAt(kDiamondFlyText);
        // The flying gain fades through this group's alpha, and its amount, such as "+40", goes to
        // the text below.
        fly->gameObject()->AddComponent<engine::CanvasGroup>();
        Txt("text", fly);

        auto* notice = NodeAt(kUnlockGun, {0, 0}, {100, 100}, false);
        Txt("num", Node("diamond", notice));
        Img("ItemIcon", notice);
        Btn("close", notice, {300, 300});

        // Covers the whole screen, so it starts hidden to leave the buttons under it reachable.
        ImgAt(kLockInput, {0, 0}, {1080, 1920}, false);
        NodeAt(kWarning, {0, 0}, {100, 100}, false);
        auto* tips = NodeAt("Tips", {0, 0}, {100, 100}, false);
        tips->gameObject()->AddComponent<TipItem>();
        auto* tipCanvas = Node("tip_canvas", tips);
        // Neither the background nor the text of a tip takes touches, so a tip on screen does not
        // block what lies behind it.
        Img("bg", tipCanvas, {0, 0}, {800, 80})->raycastTarget = false;
        Txt("text", tipCanvas);
        NodeAt(kEuropeAgree, {0, 0}, {100, 100}, false);
        TxtAt(kDiamondCount);
        TxtAt(kStarCount);

        // Added last, when the tree is complete, so the controller finds its parts whenever it
        // looks for them.
        ui = canvasGo->AddComponent<UiController>();
    }
};

}  // namespace hudtest
