// The game scene's interface canvas as shipped: every part the controller and the panels look up
// by name exists with the kind of component they read, panels start hidden, the wheel's sectors
// line up with the angles the finish panel turns it to, and presses reach what they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneContract.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "game/battle/ChestMgr.h"
#include "game/framework/LanguageData.h"
#include "game/framework/TranslateText.h"
#include "game/publisher/RatePanelController.h"
#include "game/setup/GameSetup.h"
#include "game/ui/ChestPopup.h"
#include "game/ui/FinishPanel.h"
#include "game/ui/OffLinePanel.h"
#include "game/ui/PromoPaths.h"
#include "game/ui/TipItem.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UiController.h"
#include "game/ui/UiPaths.h"
#include "game/ui/UnlockWeapon.h"
#include "game/ui/UpgradePopup.h"

namespace {

using engine::GameObject;
using engine::Image;

// Loads the shipped canvas prefab and compares it with what the interface code expects of it. A
// single list of paths and component kinds drives the main check and is used again, paths only,
// against the game scene. Other tests look at what a path list cannot express: which parts start
// hidden, sibling order, which text or button comes first, sprites, saved click targets and the
// wheel's geometry. Most of them read the prefab as loaded, while the press test makes a live copy
// and runs frames, because hit testing needs a canvas laid out on a screen.
constexpr const char* kCanvasPrefab = "prefabs/ui/GameCanvas";

// The component a lookup needs on the object at a path.
enum class Kind {
    // Existence is enough for this kind, so HasKind accepts whatever object stands at the path. It
    // suits parts that are only shown, hidden, moved or used as a parent.
    Object,
    Text,
    Image,
    Button,
    ImageButton,
    RawImage,
    CanvasGroup,
    TouchButton,
    Animator,
    Controller,
    Finish,
    Chest,
    ChestPopup,
    UpgradePopup,
    Unlock,
    Offline,
    Tip,
};

// Gives the words for a failure message. The switch has no default, so a compiler that warns about
// unhandled enumerators will point at a new kind added without a case, and the final return serves
// only values outside the enum.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Object:
            return "object";
        case Kind::Text:
            return "Text";
        case Kind::Image:
            return "Image";
        case Kind::Button:
            return "Button";
        case Kind::ImageButton:
            return "Image + Button";
        case Kind::RawImage:
            return "RawImage";
        case Kind::CanvasGroup:
            return "CanvasGroup";
        case Kind::TouchButton:
            return "TouchButton";
        case Kind::Animator:
            return "Animator";
        case Kind::Controller:
            return "UiController";
        case Kind::Finish:
            return "FinishPanel";
        case Kind::Chest:
            return "ChestMgr";
        case Kind::ChestPopup:
            return "ChestPopup";
        case Kind::UpgradePopup:
            return "UpgradePopup";
        case Kind::Unlock:
            return "UnlockWeapon + CanvasGroup";
        case Kind::Offline:
            return "OffLinePanel";
        case Kind::Tip:
            return "TipItem";
    }
    return "?";
}

// Looks at the object itself and not at its children. A kind that stands for several components
// needs all of them on the same object. A new kind without a case here falls through to false, so
// its entries fail loudly instead of passing unchecked.
bool HasKind(const GameObject& go, Kind k) {
    switch (k) {
        case Kind::Object:
            return true;
        case Kind::Text:
            return go.GetComponent<engine::Text>() != nullptr;
        case Kind::Image:
            return go.GetComponent<Image>() != nullptr;
        case Kind::Button:
            return go.GetComponent<engine::Button>() != nullptr;
        case Kind::ImageButton:
            return go.GetComponent<Image>() && go.GetComponent<engine::Button>();
        case Kind::RawImage:
            return go.GetComponent<engine::RawImage>() != nullptr;
        case Kind::CanvasGroup:
            return go.GetComponent<engine::CanvasGroup>() != nullptr;
        case Kind::TouchButton:
            return go.GetComponent<engine::TouchButton>() != nullptr;
        case Kind::Animator:
            return go.GetComponent<engine::Animator>() != nullptr;
        case Kind::Controller:
            // The controller's object must also be the canvas, its scaler and a sound source. The
            // failure message names only UiController, so when that component is present, look for
            // one of the other three.
            return go.GetComponent<UiController>() && go.GetComponent<engine::Canvas>() &&
                   go.GetComponent<engine::CanvasScaler>() &&
                   go.GetComponent<engine::AudioSource>();
        case Kind::Finish:
            return go.GetComponent<FinishPanel>() != nullptr;
        case Kind::Chest:
            return go.GetComponent<ChestMgr>() != nullptr;
        case Kind::ChestPopup:
            return go.GetComponent<ChestPopup>() != nullptr;
        case Kind::UpgradePopup:
            return go.GetComponent<UpgradePopup>() != nullptr;
        case Kind::Unlock:
            return go.GetComponent<UnlockWeapon>() && go.GetComponent<engine::CanvasGroup>();
        case Kind::Offline:
            return go.GetComponent<OffLinePanel>() != nullptr;
        case Kind::Tip:
            return go.GetComponent<TipItem>() != nullptr;
    }
    return false;
}

// The fixture below has a method of the same name, which hides this type inside the tests. That is
// why they take list entries with auto and do not name the type.
struct Part {
    std::string path;  // under "Canvas"; "" is the root
    Kind kind;
};

// The four parts shared by the buttons that offer a video: the button with its picture, one icon
// for each state of the video, and the caption. Keeping them together means that a change to this
// layout is made once for the four buttons built from it.
std::vector<Part> VideoButton(const std::string& path) {
    return {{path, Kind::ImageButton},
            {path + "/ready_icon", Kind::Image},
            {path + "/unready_icon", Kind::Image},
            {path + "/text", Kind::Text}};
}

// Every part the interface code finds under the canvas, with what it reads there.
std::vector<Part> InterfaceParts() {
    // Paths are relative to the canvas, and the empty path is the canvas itself. An entry belongs
    // here when code starts to look up a part by name, with the kind that the code reads there.
    // The numbered parts are added by the loops below.
    std::vector<Part> parts = {
        {"", Kind::Controller},
        {"touchScreen", Kind::TouchButton},
        // Home screen
        {"startPanel", Kind::Object},
        {"startPanel/setBtn", Kind::Button},
        {"startPanel/stage_num", Kind::Text},
        {"startPanel/stage", Kind::Button},
        {"startPanel/rankBtn", Kind::Button},
        {"startPanel/noAdBtn", Kind::Button},
        {"startPanel/AllShowPanel", Kind::Object},
        // Battle HUD
        {"battlePanel", Kind::Object},
        {"battlePanel/laserBtn", Kind::ImageButton},
        {"battlePanel/laserBtn/showx", Kind::Object},
        {"battlePanel/laserBtn/timeProgress", Kind::Image},
        {"battlePanel/bulletTimeBtn", Kind::Button},
        {"battlePanel/bloodBg", Kind::Object},
        {"battlePanel/bloodBg/floorText", Kind::Text},
        {"battlePanel/bloodBg/bloodPrc", Kind::Image},
        {"battlePanel/bloodBg/ColorBg", Kind::Image},
        {"battlePanel/bloodBg/timeBg/time_progress", Kind::Image},
        {"battlePanel/bloodBg/timeBg/time_text", Kind::Text},
        {"battlePanel/bloodBg/blood_num", Kind::Text},
        {"battlePanel/time/time_text", Kind::Text},
        {"battlePanel/stageInfo/finsp", Kind::Image},
        {"battlePanel/stageInfo/nosp", Kind::Image},
        {"battlePanel/stageParent/active", Kind::Image},
        {"battlePanel/stageParent/inactive", Kind::Image},
        {"battlePanel/stageParent/stage2", Kind::Object},
        {"battlePanel/stageParent/stage5", Kind::Object},
        {"battlePanel/hitShow", Kind::Object},
        {"battlePanel/chest", Kind::Chest},
        {"battlePanel/chest/chestBtn", Kind::Button},
        {"battlePanel/chest/chestEffect", Kind::Object},
        {"battlePanel/chest/throughBuff/mask", Kind::Image},
        {"battlePanel/chest/throughBuff/time", Kind::Text},
        {"battlePanel/chest/throughBuff/Image", Kind::Image},
        {"battlePanel/chest/doubleDamageBuff/mask", Kind::Image},
        {"battlePanel/chest/doubleDamageBuff/time", Kind::Text},
        {"battlePanel/chest/doubleDamageBuff/Image", Kind::Image},
        // Finish panel
        {"FinishPanel", Kind::Finish},
        {"FinishPanel/panel", Kind::CanvasGroup},
        {"FinishPanel/panel/diamond/count", Kind::Text},
        {"FinishPanel/panel/time", Kind::Text},
        {"FinishPanel/panel/best_time", Kind::Text},
        {"FinishPanel/panel/confirm", Kind::Button},
        {"FinishPanel/panel/turntable/confirm", Kind::Button},
        {"FinishPanel/panel/turntable/confirm/btn_top", Kind::Object},
        {"FinishPanel/panel/turntable/confirm/btn_disable", Kind::Object},
        {"FinishPanel/panel/turntable/bg/turn", Kind::Object},
        {"FinishPanel/panel/turntable/effect1", Kind::Object},
        // Loss and revive
        {"FailPanel", Kind::Object},
        {"FailPanel/retryBtn", Kind::Button},
        {"FailPanel/rankBtn", Kind::Button},
        {"relivePanel", Kind::Object},
        {"relivePanel/confirm", Kind::Button},
        {"relivePanel/progress_bg/progress", Kind::Image},
        // Panel roots filled by their own parts
        {"upgradePanel", Kind::Object},
        {"upgradePanel/CloseBtn", Kind::Button},
        {"ShopPanel", Kind::Object},
        {"StagePanel", Kind::Object},
        {"SettingPanel", Kind::Object},
        {"RatePanel", Kind::Object},
        {"europeAgree", Kind::Object},
        // Popups
        {"chestPopup", Kind::ChestPopup},
        {"chestPopup/doubleDamageBuff/Image", Kind::Image},
        {"chestPopup/throughBuff/Image", Kind::Image},
        {"chestPopup/coinBuff", Kind::Object},
        {"chestPopup/close_button", Kind::Button},
        {"chestPopup/fly_image", Kind::Image},
        {"UpgradePopup", Kind::UpgradePopup},
        {"UpgradePopup/close_button", Kind::Button},
        {"UnlockWeapon", Kind::Unlock},
        {"UnlockWeapon/name", Kind::Text},
        {"UnlockWeapon/confirm", Kind::Button},
        {"UnlockWeapon/modelView", Kind::RawImage},
        {"offlinePanel", Kind::Offline},
        {"offlinePanel/coin", Kind::Text},
        {"offlinePanel/confirm", Kind::Button},
        // Notices and overlays
        {"DiamondAni", Kind::Animator},
        {"DiamondAni/fly_text", Kind::CanvasGroup},
        {"DiamondAni/fly_text/text", Kind::Text},
        {"unlockGun", Kind::Object},
        {"unlockGun/diamond", Kind::Object},
        {"unlockGun/ItemIcon", Kind::Image},
        {"lockInput", Kind::Image},
        {"Warning", Kind::Object},
        {"Tips", Kind::Tip},
        {"Tips/tip_canvas/bg", Kind::Image},
        {"Tips/tip_canvas/text", Kind::Text},
        {"Panel/diamond/count", Kind::Text},
        {"Panel/star/count", Kind::Text},
    };
    // These slots count from 0 to 4, whereas the hit counters, stars and wheel sectors below count
    // from 1. The names must match exactly, so the two ranges cannot be swapped.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        parts.push_back({"battlePanel/stageInfo/" + n, Kind::Image});
        parts.push_back({"battlePanel/stageParent/" + n, Kind::Image});
    }
    // Two combos with four steps each give eight paths, from nmlhit/stat1 to dbhit/stat4.
    for (const char* combo : {"nmlhit", "dbhit"})
        for (int k = 1; k <= 4; ++k)
            parts.push_back(
                {std::string("battlePanel/hitShow/") + combo + "/stat" + std::to_string(k),
                 Kind::Object});
    for (int k = 1; k <= 3; ++k)
        parts.push_back({"FinishPanel/panel/stars/star_victory" + std::to_string(k), Kind::Object});
    for (int k = 1; k <= 8; ++k) {
        const std::string s = "FinishPanel/panel/turntable/bg/turn/" + std::to_string(k);
        parts.push_back({s + "/text", Kind::Text});
        parts.push_back({s + "/diamond_num", Kind::Text});
    }
    // Each of the four buttons adds four entries, 16 in total. The temporary list lives until the
    // inner loop ends, so its parts can be moved out instead of copied.
    for (const char* v : {"relivePanel/confirm2", "chestPopup/watchAds_button",
                          "UpgradePopup/watchAds_button", "offlinePanel/confirm2"})
        for (Part& p : VideoButton(v))
            parts.push_back(std::move(p));
    return parts;
}

class GameCanvasTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        SetupGame();
        auto loaded = engine::PrefabLibrary::Load(kCanvasPrefab);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // The value is taken only after the load is known to have succeeded, and the pointer is
        // checked once more because the tests use it without asking. An assertion that fails in
        // SetUp keeps the test body from running.
        prefab_ = loaded.value();
        ASSERT_TRUE(prefab_);
    }

    // Find searches below the root and cannot return the root itself, so the empty path is
    // answered separately. A missing part gives null, which callers must check. The pointer is
    // borrowed: prefab_ keeps the objects alive for the length of the test.
    GameObject* Part(const std::string& path) const {
        if (path.empty()) return prefab_.get();
        engine::Transform* t = prefab_->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Null covers two cases, no object at the path and an object without an Image, so a failed
    // check on the result does not say which one it was.
    Image* ImageAt(const std::string& path) const {
        GameObject* go = Part(path);
        return go ? go->GetComponent<Image>() : nullptr;
    }

    std::shared_ptr<GameObject> prefab_;
};

TEST_F(GameCanvasTest, EveryPartTheInterfaceFindsIsThereWithItsComponent) {
    ASSERT_EQ(prefab_->name(), "Canvas");
    for (const auto& [path, kind] : InterfaceParts()) {
        GameObject* go = Part(path);
        if (!go) {
            // A missing part is recorded and the loop goes on, so that a single run names all the
            // gaps. An assertion here would stop at the first one.
            ADD_FAILURE() << "missing \"Canvas/" << path << "\"";
            continue;
        }
        EXPECT_TRUE(HasKind(*go, kind)) << "\"Canvas/" << path << "\" lacks " << KindName(kind);
    }
}

TEST_F(GameCanvasTest, OnlyTheHomeScreenCountersAndTouchAreaStartShown) {
    // The list is complete in both directions: these three direct children must be active and any
    // other must be inactive. A new panel therefore has to be saved hidden, or be added here if it
    // belongs on the home screen.
    const std::vector<std::string> shown = {"touchScreen", "startPanel", "Panel"};
    engine::Transform* root = prefab_->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* child = root->GetChild(i)->gameObject();
        const bool expected = std::find(shown.begin(), shown.end(), child->name()) != shown.end();
        EXPECT_EQ(child->activeSelf(), expected) << child->name();
    }
    // Parts the code reveals later start hidden too.
    for (const char* path :
         {"battlePanel/hitShow", "battlePanel/time/time_text", "battlePanel/laserBtn/showx",
          "battlePanel/chest/chestBtn", "battlePanel/chest/throughBuff",
          "battlePanel/chest/doubleDamageBuff", "FinishPanel/panel/turntable/confirm/btn_disable",
          "FinishPanel/panel/turntable/effect1", "chestPopup/fly_image"}) {
        ASSERT_NE(Part(path), nullptr) << path;
        // The object's own flag is what counts. Several of these sit under panels that are hidden
        // themselves, so they would be out of sight anyway, but they would pop up with their panel
        // if their own flag were on.
        EXPECT_FALSE(Part(path)->activeSelf()) << path;
    }
}

TEST_F(GameCanvasTest, TouchAreaDrawsBelowEveryPanel) {
    // With a single child the order would prove nothing, so there must be siblings for the touch
    // area to lie below. It has to stay child 0: a panel moved in front of it in the list would be
    // covered by it and lose its presses.
    ASSERT_GT(prefab_->transform()->childCount(), 1);
    EXPECT_EQ(prefab_->transform()->GetChild(0)->gameObject()->name(), "touchScreen");
}

TEST_F(GameCanvasTest, BarsAndCountdownsAreFilledImages) {
    using Fill = Image::FillMethod;
    struct Case {
        const char* path;
        Fill method;
    };
    // The two bars of the battle display shrink along a line, while the countdowns sweep around a
    // circle. The type matters as much as the method, since a fill amount has no effect on an
    // image that is not of the filled type.
    const Case cases[] = {
        {"battlePanel/bloodBg/bloodPrc", Fill::Horizontal},
        {"battlePanel/bloodBg/timeBg/time_progress", Fill::Horizontal},
        {"battlePanel/laserBtn/timeProgress", Fill::Radial360},
        {"battlePanel/chest/throughBuff/mask", Fill::Radial360},
        {"battlePanel/chest/doubleDamageBuff/mask", Fill::Radial360},
        {"relivePanel/progress_bg/progress", Fill::Radial360},
    };
    for (const auto& c : cases) {
        Image* image = ImageAt(c.path);
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->type, Image::Type::Filled) << c.path;
        EXPECT_EQ(image->fillMethod, c.method) << c.path;
        EXPECT_TRUE(image->sprite) << c.path;
    }
}

// The controller writes the floor label into the first text under the bar's parent and the
// level numbers into the first text of each strip slot.
TEST_F(GameCanvasTest, FirstTextsAreTheOnesTheCodeWrites) {
    GameObject* bar = Part("battlePanel/bloodBg");
    ASSERT_NE(bar, nullptr);
    // The argument true includes hidden objects, which is needed because the battle panel starts
    // hidden. This bar holds three texts, so sibling order decides which one is found: a text
    // placed ahead of floorText would receive the floor label in its stead.
    auto* first = bar->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "floorText");

    for (int i = 0; i < 5; ++i) {
        GameObject* slot = Part("battlePanel/stageParent/" + std::to_string(i));
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_NE(slot->GetComponentInChildren<engine::Text>(true), nullptr) << i;
    }
    for (const char* combo : {"nmlhit", "dbhit"})
        for (int k = 1; k <= 4; ++k) {
            GameObject* stat =
                Part(std::string("battlePanel/hitShow/") + combo + "/stat" + std::to_string(k));
            ASSERT_NE(stat, nullptr);
            // The number of a hit counter is also written to the first text found, so a caption
            // added ahead of "count" in one of these eight objects would be overwritten by it.
            EXPECT_EQ(stat->GetComponentInChildren<engine::Text>(true)->gameObject()->name(),
                      "count")
                << combo << k;
        }
    // The item notice's close control is its first button.
    GameObject* notice = Part("unlockGun");
    ASSERT_NE(notice, nullptr);
    // Here too the order is the contract: a button added to the notice ahead of "confirm" would be
    // taken for the close control.
    auto* close = notice->GetComponentInChildren<engine::Button>(true);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->gameObject()->name(), "confirm");
}

// Static captions name their texts by key: a key missing from the table would show itself.
TEST_F(GameCanvasTest, EveryCaptionKeyIsTranslatedInBothLanguages) {
    auto& table = Quorl_Framework::LanguageData::Instance();
    const auto text = engine::Resources::LoadText("JsonData/LanguageData");
    ASSERT_TRUE(text.has_value());
    std::string error;
    // The shared language table is filled from the shipped data before the lookups, so the
    // captions are checked against the real texts and not against whatever the table held before.
    ASSERT_TRUE(table.SetData(*text, error)) << error;
    const auto captions = prefab_->GetComponentsInChildren<Quorl_Framework::TranslateText>(true);
    // Guards the loop below, which would pass without checking anything if the prefab held no
    // captions.
    ASSERT_FALSE(captions.empty());
    for (const auto* caption : captions) {
        const auto* entry = table.GetDataFromId(caption->translateKey);
        ASSERT_NE(entry, nullptr) << "no text \"" << caption->translateKey << "\" for "
                                  << caption->gameObject()->name();
        EXPECT_FALSE(entry->en.empty()) << caption->translateKey;
        EXPECT_FALSE(entry->zh_cn.empty()) << caption->translateKey;
        // The component only knows a key. The Text it fills must be on the same object, or the
        // translation has nowhere to go.
        EXPECT_NE(caption->gameObject()->GetComponent<engine::Text>(), nullptr)
            << caption->gameObject()->name();
    }
}

TEST_F(GameCanvasTest, EveryButtonPlaysTheClick) {
    const auto buttons = prefab_->GetComponentsInChildren<engine::Button>(true);
    // The bound is a rough floor and not an exact count. It catches a prefab that lost most of its
    // buttons, for which the loop would pass with little or nothing checked.
    ASSERT_GT(buttons.size(), 20u);
    // A stage tile's button loses its listeners when its page is filled and gets one that
    // plays the stage list's own click (sound 13), so it carries none.
    auto isStageTile = [](const engine::Button* b) {
        // Climbs two levels, from the button to its tile and on to the tile's parent, so the shape
        // matched is items/<tile>/bg. Near the root a parent may be null, and such a button is
        // then simply not a tile.
        const engine::Transform* tiles = b->transform()->parent();
        tiles = tiles ? tiles->parent() : nullptr;
        return b->gameObject()->name() == "bg" && tiles && tiles->gameObject()->name() == "items";
    };
    for (const auto* button : buttons) {
        if (isStageTile(button)) continue;
        EXPECT_NE(button->gameObject()->GetComponent<UIClickSound>(), nullptr)
            << button->gameObject()->name();
    }
}

// The controller and the popups copy these pictures onto other images: each must carry one.
TEST_F(GameCanvasTest, TemplatePicturesCarrySprites) {
    // These images serve as stores of pictures for other images to copy. Without a sprite the copy
    // would blank its target, and nothing would be reported at run time.
    std::vector<std::string> paths = {
        "battlePanel/stageInfo/finsp",       "battlePanel/stageInfo/nosp",
        "battlePanel/stageParent/active",    "battlePanel/stageParent/inactive",
        "chestPopup/doubleDamageBuff/Image", "chestPopup/throughBuff/Image"};
    for (const char* v : {"relivePanel/confirm2", "chestPopup/watchAds_button",
                          "UpgradePopup/watchAds_button", "offlinePanel/confirm2"}) {
        paths.push_back(std::string(v) + "/ready_icon");
        paths.push_back(std::string(v) + "/unready_icon");
    }
    for (const auto& p : paths) {
        Image* image = ImageAt(p);
        ASSERT_NE(image, nullptr) << p;
        EXPECT_TRUE(image->sprite) << p;
    }
    // The pictures of a pair must differ as well as exist. If both states shared one sprite, the
    // swap would run correctly and the player would see no change.
    EXPECT_NE(ImageAt("battlePanel/stageInfo/finsp")->sprite,
              ImageAt("battlePanel/stageInfo/nosp")->sprite);
    EXPECT_NE(ImageAt("battlePanel/stageParent/active")->sprite,
              ImageAt("battlePanel/stageParent/inactive")->sprite);
    EXPECT_NE(ImageAt("relivePanel/confirm2/ready_icon")->sprite,
              ImageAt("relivePanel/confirm2/unready_icon")->sprite);
    // The weapon view is a RawImage, which draws a texture and has no sprite, so it is checked
    // apart from the list.
    auto* view = Part("UnlockWeapon/modelView")->GetComponent<engine::RawImage>();
    EXPECT_TRUE(view->texture);
}

TEST_F(GameCanvasTest, SpinButtonClickGoesToTheFinishPanel) {
    auto* spin = Part("FinishPanel/panel/turntable/confirm")->GetComponent<engine::Button>();
    ASSERT_NE(spin, nullptr);
    // These calls are saved in the prefab and not added by code. Exactly one is required, since a
    // second entry would run another handler on the same click.
    const auto& calls = spin->onClick.persistentCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].targetType, "FinishPanel");
    // The method is stored as text, so renaming it in the class does not update the prefab. This
    // check is what reports the mismatch.
    EXPECT_EQ(calls[0].method, "OnTurnConfirmClick");
    // The type name alone would also fit another panel, so the target must be the very component
    // on this canvas.
    EXPECT_EQ(calls[0].target.get(), Part("FinishPanel")->GetComponent<FinishPanel>());
}

// The finish panel lands sector k by turning the wheel to (k - 1) * 45 degrees about z: at that
// angle sector k must stand straight under the pointer above the wheel's centre.
TEST_F(GameCanvasTest, WheelAngleOfEachSectorBringsItUnderThePointer) {
    GameObject* turn = Part("FinishPanel/panel/turntable/bg/turn");
    GameObject* pointer = Part("FinishPanel/panel/turntable/bg/pointer");
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(pointer, nullptr);
    for (int k = 1; k <= 8; ++k) {
        // Turns the loaded prefab itself, with no copy and no frames, as positions follow from the
        // transforms alone. For k = 3 the wheel stands at 90 degrees, and the text of sector 3
        // must have moved to where sector 1 stands at 0.
        turn->transform()->setLocalEulerAngles({0, 0, (k - 1) * 45.0f});
        const engine::Vec3 centre = turn->transform()->position();
        const engine::Vec3 up = pointer->transform()->position() - centre;
        ASSERT_GT(up.y, 0) << "the pointer sits above the wheel";
        // Lower than any cosine, so the first sector measured always replaces it.
        float best = -2;
        int bestSector = 0;
        for (int s = 1; s <= 8; ++s) {
            GameObject* text =
                Part("FinishPanel/panel/turntable/bg/turn/" + std::to_string(s) + "/text");
            ASSERT_NE(text, nullptr);
            const engine::Vec3 d = text->transform()->position() - centre;
            // The height divided by the distance is the cosine of the angle to straight up: 1
            // directly above the centre, about 0.707 for a neighbour 45 degrees away, and -1
            // below. The text's distance from the centre cancels out.
            const float cosine = d.y / std::sqrt(d.x * d.x + d.y * d.y);
            // The comma keeps both assignments under the one condition, so the best value and its
            // sector change together.
            if (cosine > best) best = cosine, bestSector = s;
        }
        EXPECT_EQ(bestSector, k) << "wheel at " << (k - 1) * 45 << " degrees";
        // Being the nearest sector is not enough, as that would still hold some 20 degrees off. A
        // cosine of 0.999 allows about 2.5 degrees. The panel adds its own offset of up to 21.5
        // degrees when it lands, so a wheel drawn askew could show the neighbour of the sector
        // that pays.
        EXPECT_GT(best, 0.999f) << "sector " << k << " off the pointer's line";
    }
}

// Live on a phone-shaped screen: presses on the home screen away from its buttons reach the
// touch area, and the home buttons take their own.
TEST_F(GameCanvasTest, HomeScreenPressesReachTheTouchAreaAndItsButtons) {
    engine::Screen::SetResolution(1080, 1920, true);
    GameObject* canvas = engine::Instantiate(prefab_.get(), nullptr);
    ASSERT_NE(canvas, nullptr);
    canvas->setName("Canvas");  // as the game scene names it
    // One frame runs before positions are asked for, so that the new canvas is laid out for the
    // resolution set above.
    h.Step(1);
    auto& es = engine::EventSystem::current();
    GameObject* touch = h.Object("Canvas/touchScreen");
    ASSERT_NE(touch, nullptr);
    // The middle of the screen and the hold hint over it.
    for (const char* over : {"Canvas/startPanel/hint/text", "Canvas/startPanel/hint/hand"}) {
        const auto p = es.ScreenCenterOf(h.Object(over));
        ASSERT_TRUE(p) << over;
        // The hint lies over the touch area, so its text and hand must let presses through. If
        // either took them, holding a finger where the hint shows would do nothing.
        EXPECT_EQ(es.RaycastTop(*p), touch) << over;
    }
    // Half of 1080 by 1920, the exact middle of the screen, whether or not the hint covers that
    // point.
    EXPECT_EQ(es.RaycastTop({540, 960}), touch);
    // The weapon column at its fullest and the game list button, once it has slid in, stand
    // apart.
    for (const char* button : {"upgradeBtn", "pet1Btn", "pet2Btn"})
        h.Object(std::string("Canvas/startPanel/AllShowPanel/rightBtns/") + button)
            ->SetActive(true);
    // The wait lets the sliding button reach its resting place, because the presses below are
    // aimed at where each button stands at that moment.
    h.Step(90);
    const std::string buttons[] = {"Canvas/startPanel/setBtn",
                                   "Canvas/startPanel/stage",
                                   "Canvas/startPanel/AllShowPanel/rightBtns/upgradeBtn",
                                   "Canvas/startPanel/AllShowPanel/rightBtns/pet1Btn",
                                   "Canvas/startPanel/AllShowPanel/rightBtns/pet2Btn",
                                   "Canvas/" + std::string(PromoPaths::kGamesButton)};
    for (const std::string& path : buttons) {
        const auto p = es.ScreenCenterOf(h.Object(path));
        ASSERT_TRUE(p) << path;
        GameObject* hit = es.RaycastTop(*p);
        ASSERT_NE(hit, nullptr) << path;
        // The hit must be the button's own object, so this fails when a neighbour overlaps its
        // centre and also when a decoration on top takes the press. The message names whatever was
        // hit.
        EXPECT_EQ(hit, h.Object(path)) << path << " is covered by " << hit->name();
    }
}

// Once the game scene holds the canvas, every part is reachable there too.
TEST_F(GameCanvasTest, GameSceneHoldsTheCanvas) {
    auto probe = engine::FindMissingPaths("scenes/1", {"Canvas"});
    ASSERT_TRUE(probe.ok()) << probe.error();
    // The probe lists the paths that are missing, so an empty list means the canvas is there. A
    // scene without the canvas skips the test, while a canvas with gaps fails it.
    if (!probe->empty()) GTEST_SKIP() << "the game scene does not hold the canvas yet";
    std::vector<std::string> paths;
    for (const auto& p : InterfaceParts())
        paths.push_back(p.path.empty() ? "Canvas" : "Canvas/" + p.path);
    auto missing = engine::FindMissingPaths("scenes/1", paths);
    ASSERT_TRUE(missing.ok()) << missing.error();
    // The message after an expectation is evaluated only when it fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(missing->empty()) << "first missing: " << missing->front();
}

// The paths the controller, the bot and the fixtures share are all in the shipped game scene.
TEST_F(GameCanvasTest, GameSceneHoldsEverySharedInterfacePath) {
    std::vector<std::string> paths;
    for (const char* p : UiPaths::kAll)
        paths.push_back(UiPaths::Full(p));
    // Unlike the test above this one has no way to skip: a scene without the canvas fails here.
    // Comparing with an empty list makes the failure print the missing paths and not just a count.
    auto missing = engine::FindMissingPaths("scenes/1", paths);
    ASSERT_TRUE(missing.ok()) << missing.error();
    EXPECT_EQ(missing.value(), std::vector<std::string>{});
}

// The rating prompt's shared paths are in its prefab (the prompt is known by the prefab's name),
// and the Games button is in the game scene.
TEST_F(GameCanvasTest, RatingPromptAndGamesButtonHoldEverySharedPath) {
    auto prompt = engine::Resources::Load<GameObject>(RatePanelController::kPrefab);
    ASSERT_NE(prompt, nullptr);
    const std::string root = std::string(PromoPaths::kRateCanvas);
    // The shared paths begin with this name, so renaming the prefab would break each of them at
    // once. It is checked on its own, and the loop then skips the entry that is the root alone.
    EXPECT_EQ(prompt->name(), root);
    for (const std::string path : PromoPaths::kRateAll) {
        if (path == root) continue;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the path begins with the root's name and a slash. The cut in the next step
        // relies on it.
        ASSERT_EQ(path.rfind(root + "/", 0), 0u) << path;
        // Find starts below the prefab's root, so the root's name and the slash are cut off. With
        // a root "R", the path "R/a/b" is searched as "a/b".
        EXPECT_NE(prompt->transform()->Find(path.substr(root.size() + 1)), nullptr) << path;
    }
    // The Games button is kept relative to the canvas, so it needs the full path before the scene
    // is searched, whereas the prompt is looked up in its own prefab.
    auto missing = engine::FindMissingPaths("scenes/1", {UiPaths::Full(PromoPaths::kGamesButton)});
    ASSERT_TRUE(missing.ok()) << missing.error();
    EXPECT_EQ(missing.value(), std::vector<std::string>{});
}

}  // namespace
