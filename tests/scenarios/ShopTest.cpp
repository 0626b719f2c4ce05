// The shop in the real game: card states and prices, buying and equipping, free unlocks by the
// type's video counter, the red dots, and the carousel's drag, snap and wrap-around.
#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GuideManager.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRenderModels.h"
#include "game/ui/UnlockWeapon.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

constexpr const char* kShop = "Canvas/ShopPanel";

class Shop : public GameRun {
  protected:
    void SetUp() override {
        GameRun::SetUp();
        EnterGame();
    }
    // The player's progress, set before the shop opens.
    void Progress(int chapter, int diamonds, int stars = 0) {
        user().chapter = chapter;
        user().diamaond = diamonds;
        user().starsNow = stars;
        data().UpdateUser();
    }
    void Open() {
        ui().ShowShopPanel();
        h.StepSeconds(0.3f);
        ASSERT_TRUE(Shows(kShop));
    }
    // The unlock notice of a bought item covers the shop until it is confirmed.
    void ConfirmNotice() {
        ASSERT_TRUE(Shows("Canvas/UnlockWeapon")) << "no unlock notice";
        ASSERT_TRUE(h.Click("Canvas/UnlockWeapon/confirm"));
        h.StepSeconds(0.3f);
        ASSERT_FALSE(Shows("Canvas/UnlockWeapon"));
    }
    void Quit() {
        ASSERT_TRUE(h.Click("Canvas/ShopPanel/panel/quit_button"));
        h.Step();
    }
    ShopRenderModels& carousel() { return *shop().shopRenderModels; }
    ShopPanel& shop() { return *ShopPanel::Instance(); }
    ShopItem& card(int id) {
        ShopItem* c = carousel().GetShopItem(id);
        EXPECT_NE(c, nullptr) << "no card for item " << id;
        return *c;
    }
    bool Press(int id, const char* button) {
        engine::Transform* t = card(id).transform()->Find(button);
        return t && engine::EventSystem::current().Click(t->gameObject());
    }
    std::string Text(int id, const char* path) {
        return card(id).transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text;
    }
    bool Part(int id, const char* path) {
        return card(id).transform()->Find(path)->gameObject()->activeSelf();
    }
    // The guns' carousel again, with `current` in the middle.
    void ShowGunsOn(int current) {
        std::vector<int> owned;
        for (const auto& u : data().GetUserItemsByType(1))
            if (u.itemLevel > 0) owned.push_back(u.id);
        carousel().ShowModels(1, {1, 2, 3, 4, 5, 6}, owned, current);
        carousel().RefreshPropertyState();
    }
    float ModelX(int id) { return carousel().ModelOf(id)->transform()->localPosition().x; }
    // A finger drag across the models' area by `dx` screen pixels, then time for the snap.
    void Slide(float dx) {
        const auto from = engine::EventSystem::current().ScreenCenterOf(
            h.Object("Canvas/ShopPanel/panel/slider"));
        ASSERT_TRUE(from.has_value());
        engine::EventSystem::current().Drag(*from, *from + engine::Vec2(dx, 0), 10);
        h.StepSeconds(0.6f);
    }
    float W5() { return static_cast<float>(engine::Screen::width() / 5); }
    Script::Data::Config::BasicData& Item(int id) { return data().itemsConfigs.at(id); }
};

// Every state reads from its own parts, and the price counts the type's videos.
TEST_F(Shop, CardStatesAndThePriceAfterTheTypesVideos) {
    Item(3).starUnlock = 300;
    Item(3).videoUnlock = 5;
    user().vedioCount = 2;
    Progress(Item(3).stageUnlock + 1, 1000);
    Open();
    EXPECT_EQ(card(1).itemState, 3);
    EXPECT_TRUE(Part(1, "selected"));
    EXPECT_EQ(card(3).itemState, 1);
    EXPECT_TRUE(Part(3, "ads_button"));
    EXPECT_TRUE(Part(3, "diamond_button"));
    EXPECT_FALSE(Part(3, "equitment_button"));
    EXPECT_EQ(Text(3, "ads_button/num"), "2/5");
    EXPECT_EQ(Text(3, "diamond_button/num"), "180");
    EXPECT_EQ(card(4).itemState, 4);
    EXPECT_TRUE(Part(4, "locked"));
    EXPECT_EQ(Text(4, "locked_text"), "Unlocks after level " + std::to_string(Item(4).stageUnlock));
    EXPECT_FALSE(Part(4, "ads_button"));
}

// A level equal to the item's stage keeps it locked; one past it opens it.
TEST_F(Shop, AnItemOpensOnlyOnceItsLevelIsPassed) {
    const int stage = Item(3).stageUnlock;
    Progress(stage, 0);
    Open();
    EXPECT_EQ(card(3).itemState, 4);
    Quit();
    Progress(stage + 1, 0);
    Open();
    EXPECT_EQ(card(3).itemState, 1);
}

// Buying takes the price, equips the item at once and the old gun's card goes from 3 to 2;
// too few diamonds change nothing.
TEST_F(Shop, BuyingEquipsAtOnceAndTooFewDiamondsChangeNothing) {
    Progress(Item(2).stageUnlock + 1, Item(2).starUnlock - 1);
    Open();
    ASSERT_TRUE(Press(2, "diamond_button"));
    h.Step();
    EXPECT_EQ(user().diamaond, Item(2).starUnlock - 1);
    EXPECT_EQ(card(2).itemState, 1);
    EXPECT_EQ(user().gunNowId, 1);

    user().diamaond = Item(2).starUnlock + 5;
    ASSERT_TRUE(Press(2, "diamond_button"));
    h.Step();
    EXPECT_EQ(user().diamaond, 5);
    EXPECT_EQ(user().gunNowId, 2);
    EXPECT_EQ(card(2).itemState, 3);
    EXPECT_EQ(card(1).itemState, 2);
    EXPECT_EQ(h.TextAt("Canvas/ShopPanel/panel/diamond/count"), "5");
    ConfirmNotice();

    // Equipping the old gun again swaps the two cards back.
    Quit();
    Open();
    ASSERT_TRUE(Press(1, "equitment_button"));
    EXPECT_EQ(user().gunNowId, 1);
    EXPECT_EQ(card(1).itemState, 3);
    EXPECT_EQ(card(2).itemState, 2);
}

// With the counter at 2 and a price of 100, the item costs nothing; the video that brings the
// counter to videoUnlock unlocks and equips it, and a newly reached item whose videoUnlock the
// counter already meets is unlocked as soon as its card shows.
TEST_F(Shop, VideosLowerThePriceAndTheLastOneUnlocksForFree) {
    Item(3).starUnlock = 100;
    Item(3).videoUnlock = 3;
    user().vedioCount = 2;
    Progress(Item(3).stageUnlock + 1, 0);
    Open();
    EXPECT_EQ(Text(3, "diamond_button/num"), "0");

    // Item 2 (one video) opened for free as the shop showed it with the counter at 2.
    ConfirmNotice();
    ads->MakeVideoReady();
    h.StepSeconds(1.1f);  // the battle manager's poll sees the video
    // The carousel's current item gets the reward: bring item 3 to the middle.
    ShowGunsOn(3);
    ASSERT_TRUE(Press(3, "ads_button"));
    h.Step();
    ASSERT_TRUE(ads->videoShowing());
    ads->FinishVideo();
    h.Step(3);
    EXPECT_EQ(user().vedioCount, 3);
    EXPECT_EQ(user().gunNowId, 3);
    EXPECT_EQ(card(3).itemState, 3);
    EXPECT_EQ(user().diamaond, 0);

    ConfirmNotice();
    // Item 2 asks one video: the counter of 3 opens it the moment it is shown in state 1.
    EXPECT_EQ(card(2).itemState, 2) << "shown again after the unlock, it unlocked for free";
}

// A watched video below videoUnlock counts for the type and plays the price drop, even when the
// same video opens a cheaper item of the type for free (item 2 asks one video).
TEST_F(Shop, AWatchedVideoCountsForTheTypeAndDropsThePrice) {
    Progress(Item(3).stageUnlock + 1, 0);
    Open();
    ShowGunsOn(3);
    ads->MakeVideoReady();
    h.StepSeconds(1.1f);
    ASSERT_TRUE(Press(3, "ads_button"));
    h.Step();
    ads->FinishVideo();
    h.Step();
    EXPECT_EQ(user().vedioCount, 1);
    EXPECT_EQ(Text(3, "ads_button/num"), "0/" + std::to_string(Item(3).videoUnlock))
        << "the count starts one below and counts up";
    h.StepSeconds(2.5f);
    EXPECT_EQ(Text(3, "ads_button/num"), "1/" + std::to_string(Item(3).videoUnlock));
    EXPECT_EQ(Text(3, "diamond_button/num"), std::to_string(Item(3).starUnlock - 60));
    EXPECT_FALSE(Shows("Canvas/ShopPanel/panel/effect")) << "the flash ends hidden";
    EXPECT_EQ(user().gunNowId, 2) << "the counter of 1 opened item 2 as its card showed";
}

// The new-item dot of an item is raised once per installation and dropped when the item has
// been in the middle of the carousel during a visit.
TEST_F(Shop, ANewItemDotIsRaisedOnceAndGoesWhenTheItemWasShown) {
    Progress(3, 0);
    ShopPanel::AddUnlockUavItemReddot(2);
    EXPECT_TRUE(ShopPanel::GetUnlockUavHasReddot(2));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("reddotOpenUavItem_2"), 1);
    Open();
    EXPECT_EQ(ShopRenderModels::CurrentId(), 2) << "the shop opens on the new item";
    EXPECT_TRUE(Part(2, "new_reddot"));
    EXPECT_TRUE(Shows("Canvas/ShopPanel/panel/down/cannon/reddot"));
    Quit();
    EXPECT_FALSE(ShopPanel::GetUnlockUavHasReddot(2));
    ShopPanel::AddUnlockUavItemReddot(2);
    EXPECT_FALSE(ShopPanel::GetUnlockUavHasReddot(2)) << "raised a second time";
}

// Star-enough dots follow the stars for types with something equipped, and leave a type with
// nothing equipped alone.
TEST_F(Shop, StarEnoughDotsOnlyForTypesWithSomethingEquipped) {
    user().pet1NowId = 0;
    Progress(200, 0, 100000);
    ShopPanel::RefreshStarEnoughReddot();
    const auto& list = ShopPanel::reddotStarEnoughItemIdList();
    for (int id : list)
        EXPECT_NE(Item(id).itemType, 2) << "item " << id;
    EXPECT_NE(std::find(list.begin(), list.end(), 2), list.end()) << "an unowned gun in reach";
    EXPECT_EQ(std::find(list.begin(), list.end(), 1), list.end()) << "the equipped gun";
    user().starsNow = 0;
    ShopPanel::RefreshStarEnoughReddot();
    EXPECT_EQ(std::find(list.begin(), list.end(), 2), list.end());
}

// Opening pauses the battle and takes the main camera away; closing gives both back.
TEST_F(Shop, TheMainCameraLeavesWhileTheShopIsOpen) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 home = cam->transform()->localPosition();
    Open();
    EXPECT_GT(glm::length(cam->transform()->localPosition() - home), 1000.0f);
    EXPECT_TRUE(Shows("ShopRender/camera"));
    Quit();
    EXPECT_FALSE(Shows(kShop));
    EXPECT_EQ(cam->transform()->localPosition(), home);
    EXPECT_FALSE(Shows("ShopRender/camera"));
    EXPECT_EQ(h.Object("ShopRender/model")->transform()->childCount(), 0) << "models left behind";
}

// Opened on item 1 of six, the row wraps so 1 has a neighbour on each side; a drag snaps to
// the model nearest the middle and the row wraps in both directions.
TEST_F(Shop, TheCarouselWrapsBothWaysAndSnapsToTheNearestModel) {
    Progress(1, 0);
    Open();
    EXPECT_EQ(ShopRenderModels::CurrentId(), 1);
    EXPECT_EQ(carousel().modelIdList, (std::vector<int>{6, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(ModelX(6), -2.8f);
    EXPECT_FLOAT_EQ(ModelX(1), 0);
    EXPECT_FLOAT_EQ(ModelX(5), 11.2f);
    EXPECT_FLOAT_EQ(carousel().ModelOf(1)->transform()->localScale().x, 1.4f);

    // 1.3 spacings to the left: the nearest is item 2 (0.3 past it).
    Slide(-W5() * 2.8f * 1.3f);
    EXPECT_EQ(ShopRenderModels::CurrentId(), 2);
    EXPECT_NEAR(ModelX(2), 0, 1e-3);
    EXPECT_NEAR(ModelX(3), 2.8f, 1e-3);
    EXPECT_NEAR(carousel().ModelOf(2)->transform()->localScale().x, 1.4f, 1e-3);
    EXPECT_NEAR(carousel().ModelOf(1)->transform()->localScale().x, 0.8f, 1e-3);
    EXPECT_NEAR(card(2).transform()->localPosition().x, 0, 1e-2) << "the card follows its model";

    // Back past the start: 2 -> 1 -> 6, the last item wrapping to the left.
    Slide(W5() * 2.8f * 2.2f);
    EXPECT_EQ(ShopRenderModels::CurrentId(), 6);
    EXPECT_NEAR(ModelX(6), 0, 1e-3);
    EXPECT_NEAR(ModelX(5), -2.8f, 1e-3) << "item 5 wrapped round to stand left of 6";

    // And forwards over the end: 6 -> 1 -> 2 -> 3.
    Slide(-W5() * 2.8f * 3.0f);
    EXPECT_EQ(ShopRenderModels::CurrentId(), 3);
    EXPECT_NEAR(ModelX(3), 0, 1e-3);

    // Every model the visit passed through the middle loses its new-item dot on quitting.
    EXPECT_EQ(carousel().slidedItemIdList.size(), 4u);  // 1, 2, 6, 3
}

// A model halfway to its neighbour's place during a drag is drawn between the two sizes.
TEST_F(Shop, AModelHalfwayIsBetweenTheSizes) {
    Progress(1, 0);
    Open();
    carousel().BeginSlide({500, 500});
    carousel().Slide({500 - W5() * 1.4f, 500});
    EXPECT_NEAR(carousel().ModelOf(1)->transform()->localScale().x, 1.1f, 1e-3);
    EXPECT_NEAR(carousel().ModelOf(2)->transform()->localScale().x, 1.1f, 1e-3);
}

// Items still locked by progress are drawn dark, their shadow excepted, unless the player owns
// one already (the weapon panel sells ahead of the shop); a single item stays in the middle
// whatever the drag.
TEST_F(Shop, LockedModelsAreDarkAndASingleItemNeverMoves) {
    Progress(1, 0);
    data().updateItemLevel(4, 1);
    user().gunNowId = 4;
    data().UpdateUser();
    Open();
    EXPECT_EQ(card(4).itemState, 3) << "the gun in use, bought ahead of its level";
    EXPECT_TRUE(Part(4, "selected"));
    EXPECT_FALSE(Part(4, "locked"));
    EXPECT_EQ(card(1).itemState, 2);
    auto colours = [this](int id) {
        std::vector<engine::Color> out;
        for (auto* r : carousel().ModelOf(id)->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->sharedMaterial()) out.push_back(r->sharedMaterial()->color);
        return out;
    };
    const engine::Color dark{0, 0.14117648f, 0.6039216f, 1};
    ASSERT_FALSE(colours(3).empty());
    for (const auto& c : colours(3))
        EXPECT_EQ(c, dark);
    for (int own : {1, 4})
        for (const auto& c : colours(own))
            EXPECT_NE(c, dark) << "item " << own;
    carousel().ResetItemMaterial(3);
    for (const auto& c : colours(3))
        EXPECT_NE(c, dark) << "its own material given back";

    carousel().ShowModels(1, {1}, {1}, 1);
    carousel().BeginSlide({500, 500});
    carousel().Slide({100, 500});
    carousel().EndSlide({100, 500});
    h.StepSeconds(0.6f);
    EXPECT_EQ(ShopRenderModels::CurrentId(), 1);
    EXPECT_NEAR(ModelX(1), 0, 1e-3);
}

// While the tutorial is at its shop step the carousel opens on the second gun.
TEST_F(Shop, TheShopGuideOpensOnTheSecondGun) {
    Progress(3, 0);
    GuideManager::Instance().guideId = 3;
    GuideManager::Instance().guideState = 2;
    Open();
    EXPECT_EQ(ShopRenderModels::CurrentId(), 2);
}

}  // namespace
}  // namespace scenario
