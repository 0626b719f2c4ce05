// The chest prize popup: what it shows for each prize, closing without a video, the diamond
// prize, and the buff that flies to the HUD and only counts while the run goes on.
#include "game/ui/ChestPopup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/battle/BattleReach.h"
#include "game/battle/BulletsGun.h"
#include "game/battle/ChestMgr.h"
#include "game/battle/GameAllManager.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace {

using Script::Utils::REWARD_TYPE;

// Builds a small canvas by hand, with a HUD holding the chest and a popup beside it, and plays the
// popup through its prizes. A test opens it with a buff, or with null for the diamond prize, then
// presses a button or calls OnWatchAdsCallback() as if a video had been watched. Diamonds are paid
// at once, while a buff travels as an image on the HUD and joins data().GameBuff on landing,
// provided the gun still fires. The gun's isfiring flag is therefore the shared switch between a
// live run and a stopped one.
class ChestPopupTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        battle = Node(canvas, "battlePanel");
        for (const char* buff : {"throughBuff", "doubleDamageBuff"}) {
            const std::string b = std::string("chest/") + buff;
            Add<engine::Image>(battle, b + "/mask");
            Add<engine::Text>(battle, b + "/time");
        }
        // The size the flying image must have shrunk to when it lands.
        Node(battle, "chest/throughBuff")
            ->transformAs<engine::RectTransform>()
            ->setSizeDelta({80, 40});
        // Added after the buff nodes, so they are there whenever it looks for them.
        chest = Add<ChestMgr>(battle, "chest");

        root = HiddenRoot("chestPopup", canvas->transform());
        Sprite(root, "doubleDamageBuff/Image", "double");
        Sprite(root, "throughBuff/Image", "through");
        // The size the flying image starts from; it differs from the HUD icon's 80 by 40 so that
        // the change can be measured.
        Node(root, "doubleDamageBuff/Image")
            ->transformAs<engine::RectTransform>()
            ->setSizeDelta({200, 200});
        Node(root, "coinBuff");
        VideoButtonAt(root, "watchAds_button");
        Add<engine::Button>(root, "close_button");
        // Neither white nor visible at first, so the white seen in flight must have been set by
        // the popup.
        Add<engine::Image>(root, "fly_image")->color = engine::Color(1, 0, 0, 0);
        popup = root->AddComponent<ChestPopup>();

        // The cannon of the run, read only for whether it fires.
        auto* holder = engine::GameObject::Create("Battle", nullptr, false);
        auto* manager = holder->AddComponent<GameAllManager>();
        gun = engine::GameObject::Create("cannon", holder->transform())->AddComponent<BulletsGun>();
        // Tests set this to false to stop the run.
        gun->isfiring = true;
        manager->bullet = gun;
        BattleReach::Use(manager);
    }
    // The sprite holds no picture; its name is what tests compare to tell which icon was taken.
    static void Sprite(engine::GameObject* root, const std::string& path, const char* name) {
        auto* image = Add<engine::Image>(root, path);
        image->sprite = std::make_shared<engine::Sprite>();
        image->sprite->name = name;
    }
    // The prize goes in first, so it is in place when activation shows the popup.
    void Open(std::shared_ptr<BattleBuff> buff) {
        popup->battleBuff = std::move(buff);
        root->SetActive(true);
    }
    // Looked up under the HUD although the fixture made it under the popup, so it is meant for use
    // once the popup has been opened and has moved it.
    engine::GameObject* Fly() const { return Node(battle, "fly_image"); }
    // The timer restart is observed through its log line alone. The match is on the whole text, so
    // rewording that warning makes the count zero.
    long TimerStarts() {
        const auto lines = h.log().Texts(engine::LogLevel::Warning);
        return std::count(lines.begin(), lines.end(), std::string("宝箱计时开始"));
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* battle = nullptr;
    engine::GameObject* root = nullptr;
    ChestMgr* chest = nullptr;
    ChestPopup* popup = nullptr;
    BulletsGun* gun = nullptr;
};

TEST_F(ChestPopupTest, ShowsOnlyThePrizeDrawn) {
    struct Case {
        std::shared_ptr<BattleBuff> buff;
        const char* shown;
        bool pageLogged;
    };
    // The null buff stands for diamonds, the one prize here that reports no page.
    const Case cases[] = {
        {std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit), "doubleDamageBuff", true},
        {std::make_shared<BattleBuff>(BUFF_TYPE::ThrothroughSheild), "throughBuff", true},
        {nullptr, "coinBuff", false},
    };
    for (const Case& c : cases) {
        // Drains what was reported so far, so the page count below belongs to this case alone.
        Reports();
        Open(c.buff);
        for (const char* prize : {"doubleDamageBuff", "throughBuff", "coinBuff"})
            EXPECT_EQ(Shown(root, prize), std::string(prize) == c.shown) << c.shown << " " << prize;
        EXPECT_TRUE(Shown(root, "watchAds_button"));
        EXPECT_FALSE(Fly()->activeSelf());
        EXPECT_EQ(Only(Reports(), "page").size(), c.pageLogged ? 1u : 0u) << c.shown;
        // Closed again so that the next Open() is a real activation.
        root->SetActive(false);
    }
    // The fly image lives on the HUD so it can outlast the popup.
    EXPECT_EQ(Fly()->transform()->parent(), battle->transform());
}

TEST_F(ChestPopupTest, ClosingWithoutAVideoRestartsTheChestTimerAndPaysNothing) {
    const int before = user().diamaond;
    Open(nullptr);
    Press(root, "close_button");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(user().diamaond, before);
    EXPECT_EQ(TimerStarts(), 1);
    EXPECT_TRUE(data().GameBuff.empty());
}

TEST_F(ChestPopupTest, VideoButtonAsksForTheChestVideoOnlyWhenOneIsReady) {
    Open(nullptr);
    Press(root, "watchAds_button");
    // The click is reported even with no video ready; nothing else happens and the popup stays
    // open.
    EXPECT_EQ(Only(Reports(), "click"), std::vector<std::string>{"click CHESTBOX video"});
    EXPECT_FALSE(ads->videoShowing());
    EXPECT_TRUE(root->activeSelf());

    ads->MakeVideoReady();
    Press(root, "watchAds_button");
    ASSERT_TRUE(ads->videoShowing());
    ads->FinishVideo();
    // The reward is looked for one frame after the video ends.
    h.Step();
    EXPECT_EQ(rewards, std::vector<REWARD_TYPE>{REWARD_TYPE::CHEST});
}

TEST_F(ChestPopupTest, DiamondPrizeIsPaidEvenAfterTheRunEnded) {
    const int before = user().diamaond;
    Open(nullptr);
    // The run stops before the callback, which would cost the player a buff but must not cost the
    // diamonds.
    gun->isfiring = false;
    popup->OnWatchAdsCallback();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(user().diamaond, before + 60);
    EXPECT_EQ(TimerStarts(), 1);
}

TEST_F(ChestPopupTest, BuffFliesToTheHudAndStartsThere) {
    // Kept so that the list can be checked for this very object, not merely one of the same type.
    const auto buff = std::make_shared<BattleBuff>(BUFF_TYPE::ThrothroughSheild);
    Open(buff);
    popup->OnWatchAdsCallback();
    EXPECT_FALSE(root->activeSelf());
    ASSERT_TRUE(Fly()->activeSelf());
    auto* fly = Fly()->GetComponent<engine::Image>();
    EXPECT_EQ(fly->sprite->name, "through");
    EXPECT_EQ(fly->color, engine::Color::White());
    // Still the popup icon's size, as no frame has run since the callback.
    EXPECT_EQ(Fly()->transformAs<engine::RectTransform>()->sizeDelta(), engine::Vec2(200, 200));
    EXPECT_TRUE(data().GameBuff.empty());  // not before it lands

    h.StepSeconds(1.05f);
    EXPECT_EQ(Fly()->transformAs<engine::RectTransform>()->sizeDelta(), engine::Vec2(80, 40));
    EXPECT_EQ(data().GameBuff, std::vector<std::shared_ptr<BattleBuff>>{buff});
    EXPECT_TRUE(Shown(battle, "chest/throughBuff"));
    // The margin leaves room for frames that pass between landing and this check.
    EXPECT_NEAR(chest->throughBuffTimer, 25.0f, 0.1f);
    // The image outlives the landing for a moment, so it is checked only after 1.35 seconds in
    // total.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(Fly()->activeSelf());
    EXPECT_EQ(TimerStarts(), 1);
}

TEST_F(ChestPopupTest, BuffLandingAfterTheRunStoppedIsDropped) {
    Open(std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit));
    popup->OnWatchAdsCallback();
    EXPECT_EQ(Fly()->GetComponent<engine::Image>()->sprite->name, "double");
    // Stopped in mid-flight: the image is already on its way, and the buff must be judged on
    // landing, not at take-off.
    gun->isfiring = false;
    // Longer than the 1.35 seconds after which a normal flight is over and hidden.
    h.StepSeconds(1.5f);
    EXPECT_TRUE(data().GameBuff.empty());
    EXPECT_FALSE(Shown(battle, "chest/doubleDamageBuff"));
    EXPECT_FALSE(Fly()->activeSelf());
}

// Closing takes two conditions, a gun that no longer fires and a hidden battle HUD. The steps add
// them one at a time to show that the first is not enough, and the timer must restart once, just
// as when the player closes the popup.
TEST_F(ChestPopupTest, ClosesItselfWhenTheRunEndsUnderIt) {
    Open(std::make_shared<BattleBuff>(BUFF_TYPE::DoubleHit));
    h.Step(3);
    EXPECT_TRUE(root->activeSelf());
    gun->isfiring = false;
    h.Step(2);
    EXPECT_TRUE(root->activeSelf());  // the battle HUD is still up: only paused
    battle->SetActive(false);
    h.Step(2);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(TimerStarts(), 1);
}

}  // namespace
