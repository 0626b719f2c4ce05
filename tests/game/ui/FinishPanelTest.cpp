// The finish panel: the level's texts and stars, the wheel's sectors, one spin per opening
// after a video, the landing, the payout and the close 2.5 s later.
#include "game/ui/FinishPanel.h"
#include "game/ui/TipMgr.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MessageBox.h"
#include "game/ads/ShowInterstitialManager2.h"
#include "game/framework/EventMgr.h"
#include "game/framework/EventTriggerListener.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace {

using Quorl_Framework::SettlementProbabilityData;

// Builds by hand the small object tree a finish panel needs, then drives the panel through its
// public calls while a simulated clock advances. A test usually opens the panel for a level and a
// time, steps the clock, and reads back texts, flags, ad counts and the player's diamonds. A spin
// has a fixed order: open, ask for the video, report it watched, let the wheel turn, then wait for
// the payout and the close. The drawn sector is random, so the spin test takes it from the log and
// phrases its checks relative to it.
class FinishPanelTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        root = HiddenRoot("FinishPanel", canvas->transform());
        group = Add<engine::CanvasGroup>(root, "panel");
        group->alpha = 0;
        for (const char* text : {"panel/diamond/count", "panel/time", "panel/best_time"})
            Add<engine::Text>(root, text);
        for (int i = 1; i <= 3; ++i)
            Node(root, "panel/stars/star_victory" + std::to_string(i));
        Add<engine::Button>(root, "panel/confirm");
        Add<engine::Button>(root, "panel/turntable/confirm");
        Node(root, "panel/turntable/confirm/btn_top");
        Node(root, "panel/turntable/confirm/btn_disable")->SetActive(false);
        // Sector k stands at (k - 1) * 45 degrees, so sector 1 is at 0, sector 3 at 90 and sector
        // 8 at 315. Its two texts start empty, which is how a test can tell that the panel left a
        // sector alone.
        for (int k = 1; k <= 8; ++k) {
            const std::string sector = "panel/turntable/bg/turn/" + std::to_string(k);
            Add<engine::Text>(root, sector + "/text");
            Add<engine::Text>(root, sector + "/diamond_num");
            Node(root, sector)->transform()->setLocalEulerAngles({0, 0, (k - 1) * 45.0f});
        }
        Node(root, "panel/turntable/effect1")->SetActive(false);
        // The panel component goes on last, when the objects it works with already exist under
        // their paths and the highlight and the disabled look are already switched off.
        panel = root->AddComponent<FinishPanel>();
    }
    // The battle won `level` in `seconds` and opens the panel.
    void Open(int level, int seconds) {
        // The object is activated before SetValue, and one frame then runs so that work the panel
        // leaves to its first update has happened when the test looks. Checks made right after
        // Open therefore see the panel one frame old.
        root->SetActive(true);
        panel->SetValue(level, 0, seconds, 0);
        h.Step();
    }
    // The wheel's video was asked for and watched: the spin starts.
    void WatchVideoAndSpin() {
        // The callback is called by hand in place of the ad's own notice. A failed assertion
        // leaves this helper only, so the wheel is not started without a video on screen.
        ads->MakeVideoReady();
        panel->OnTurnConfirmClick();
        ASSERT_TRUE(ads->videoShowing());
        panel->OnWatchAdsCallback();
    }
    // The sector and angle the spin announced in its debug line.
    std::pair<int, float> Announced() {
        // The draw is random and this line gives sector and angle together. The first matching
        // debug line wins, so a test that spins twice would read the first spin again. Without a
        // match the pair is {0, 0}, and id 0 lies outside the sectors 1 to 8.
        const std::regex line("Id (\\d+) 角度 (-?[0-9.e+-]+)");
        for (const auto& text : h.log().Texts(engine::LogLevel::Debug)) {
            std::smatch m;
            if (std::regex_match(text, m, line)) return {std::stoi(m[1]), std::stof(m[2])};
        }
        ADD_FAILURE() << "no spin line";
        return {0, 0};
    }
    engine::Transform* Wheel() { return Node(root, "panel/turntable/bg/turn")->transform(); }
    engine::Button* Confirm() {
        return Node(root, "panel/confirm")->GetComponent<engine::Button>();
    }
    std::string Sector(int k, const char* part) {
        return TextOf(root, "panel/turntable/bg/turn/" + std::to_string(k) + "/" + part);
    }
    void UseTable(const std::string& json) {
        std::string error;
        // The table is a shared instance that the panel reads as well, so a test has to call this
        // before Open for the sector texts to come from its own entries.
        ASSERT_TRUE(SettlementProbabilityData::Instance().SetData(json, error)) << error;
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    FinishPanel* panel = nullptr;
};

// Tower count alone does not settle the base: levels 7 and 10 both have two towers, yet pay 15 and
// 30. Level 305 has a higher number than 300 but fewer towers, and its base drops from 60 to 40.
TEST_F(FinishPanelTest, RewardBaseFollowsTheLevelsTowerCount) {
    // Tower counts of the shipped levels: 7 and 10 have two, 55 three, 300 five.
    struct Case {
        int level, towers, base;
    };
    for (const Case& c : {Case{7, 2, 15}, Case{10, 2, 30}, Case{55, 3, 40}, Case{300, 5, 60},
                          Case{305, 3, 40}, Case{555, 3, 40}}) {
        EXPECT_EQ(FinishPanel::TowerCount(c.level), c.towers) << "level " << c.level;
        EXPECT_EQ(FinishPanel::RewardBase(c.level), c.base) << "level " << c.level;
    }
}

TEST_F(FinishPanelTest, OpeningFadesInAndShowsTheDiamonds) {
    user().diamaond = 321;
    Open(7, 30);
    EXPECT_EQ(TextOf(root, "panel/diamond/count"), "321");
    // No video was made ready before opening, so the page report has to carry the unready state.
    EXPECT_EQ(Only(Reports(), "page"),
              std::vector<std::string>{"page DOUBLE_REWARD unready video"});
    h.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(FinishPanelTest, TextsAndSectorsOfTheLevel) {
    Open(10, 42);
    EXPECT_EQ(TextOf(root, "panel/time"), "Time: 42s");
    // The expected best time is the sum of the three-star times of the level's towers, worked out
    // from the same configuration and not written down as a number, so retuning a tower does not
    // break the test.
    int threeStar = 0;
    const auto towers = data().GetTowerChaper(10);
    ASSERT_TRUE(towers);
    for (int id : *towers)
        threeStar += data().GetTowerConfig(id)->star3Time();
    EXPECT_EQ(TextOf(root, "panel/best_time"), "3-star time: " + std::to_string(threeStar) + "s");
    const auto& table = SettlementProbabilityData::Instance();
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(Sector(k, "text"), "x" + std::to_string(table.GetDataFromId(k)->multipleRate));
        EXPECT_EQ(Sector(k, "diamond_num"), "30");
    }
}

TEST_F(FinishPanelTest, SectorWithoutAnEntryKeepsItsTexts) {
    // Only sector 1 has an entry here. Sectors 2 to 8 find none, and the panel must skip both of
    // their texts, the diamond count included, instead of failing on the missing entry.
    UseTable(R"({"datas": [{"id": 1, "multipleRate": 3, "probability": 100}]})");
    Open(7, 20);
    EXPECT_EQ(Sector(1, "text"), "x3");
    EXPECT_EQ(Sector(2, "text"), "");
    EXPECT_EQ(Sector(2, "diamond_num"), "");
}

TEST_F(FinishPanelTest, StarsPopInOneAfterAnother) {
    // Two stars are stored for the level before it opens, and the panel shows that stored result.
    // Counted from the first frame, the first star appears between 0.62 and 0.72 s and the second
    // by 0.92 s. The last wait, up to 1.42 s, proves that the third never follows.
    data().UpdateUserLevelStar(7, 25, 2);
    Open(7, 25);
    auto stars = [&] {
        std::string s;
        for (int i = 1; i <= 3; ++i)
            s += Shown(root, "panel/stars/star_victory" + std::to_string(i)) ? '*' : '.';
        return s;
    };
    EXPECT_EQ(stars(), "...");
    h.StepSeconds(0.62f);
    EXPECT_EQ(stars(), "...");
    h.StepSeconds(0.1f);
    EXPECT_EQ(stars(), "*..");
    h.StepSeconds(0.2f);
    EXPECT_EQ(stars(), "**.");
    h.StepSeconds(0.5f);
    EXPECT_EQ(stars(), "**.");
}

TEST_F(FinishPanelTest, DrawPicksTheSectorByRunningSum) {
    UseTable(R"({"datas": [{"id": 1, "multipleRate": 2, "probability": 40},
                           {"id": 2, "multipleRate": 3, "probability": 30},
                           {"id": 3, "multipleRate": 4, "probability": 20},
                           {"id": 4, "multipleRate": 5, "probability": 10}]})");
    for (int r = 1; r <= 100; ++r) {
        // The sums run 40, 70, 90, 100, and a draw belongs to the first sector whose sum is
        // strictly greater. So 39 gives sector 1, 40 already gives sector 2, and 99 gives sector
        // 4. A draw of 100 is below no sum and falls back to sector 2.
        const int expected = r < 40 ? 1 : r < 70 ? 2 : r < 90 ? 3 : r < 100 ? 4 : 2;
        EXPECT_EQ(FinishPanel::SectorOfDraw(r), expected) << "r = " << r;
    }
}

TEST_F(FinishPanelTest, SpinButtonWorksOncePerOpening) {
    Open(7, 20);
    // SetUp puts only a button on this object, so finding the listener shows that the panel
    // attached it while opening.
    auto* listener =
        Node(root, "panel/turntable/confirm")->GetComponent<Script::Utils::EventTriggerListener>();
    ASSERT_NE(listener, nullptr);
    engine::Transform* top = Node(root, "panel/turntable/confirm/btn_top")->transform();
    engine::PointerEventData press{};
    listener->onDown(press);
    EXPECT_EQ(top->localPosition(), engine::Vec3(0, -10, 0));
    listener->onUp(press);
    EXPECT_EQ(top->localPosition(), engine::Vec3(0));

    ads->MakeVideoReady();
    panel->OnTurnConfirmClick();
    EXPECT_EQ(ads->videoShows(), 1);
    EXPECT_FALSE(panel->canTurnTable);
    EXPECT_TRUE(Shown(root, "panel/turntable/confirm/btn_disable"));
    EXPECT_EQ(Only(Reports(), "click"), std::vector<std::string>{"click DOUBLE_REWARD video"});
    // The second click and the second press come while canTurnTable is false: no further video may
    // start, and the button's top must not sink by 10 again.
    panel->OnTurnConfirmClick();
    listener->onDown(press);
    EXPECT_EQ(ads->videoShows(), 1);
    EXPECT_EQ(top->localPosition(), engine::Vec3(0));
    EXPECT_TRUE(Confirm()->interactable());  // nothing watched yet: confirm still closes
}

// A video closed before its end pays nothing, but Spin works again and the player is told; the
// next try that is watched spins the wheel.
TEST_F(FinishPanelTest, AVideoClosedEarlyLetsThePlayerSpinAgain) {
    Open(7, 20);
    ads->MakeVideoReady();
    panel->OnTurnConfirmClick();
    ASSERT_TRUE(ads->videoShowing());
    TipMgr::content.clear();
    ads->CloseVideoEarly();
    // What the interface controller's links do with the manager's notice.
    panel->OnVideoNotFinished(Script::Utils::REWARD_TYPE::DOUBLE);
    h.Step();
    EXPECT_TRUE(panel->canTurnTable);
    EXPECT_FALSE(Shown(root, "panel/turntable/confirm/btn_disable"));
    EXPECT_EQ(TipMgr::content, "Video not finished: no reward");
    EXPECT_TRUE(Confirm()->interactable());
    // The value -1 means that no sector has been drawn since the panel opened.
    EXPECT_EQ(panel->randomRewardId, -1) << "the wheel must not spin unpaid";

    ads->MakeVideoReady();
    panel->OnTurnConfirmClick();
    EXPECT_EQ(ads->videoShows(), 2);
    EXPECT_FALSE(panel->canTurnTable);
}

TEST_F(FinishPanelTest, SpinStaysAvailableWithoutNetworkOrVideo) {
    Open(7, 20);
    // The two clicks fail for different reasons: the first is offline and brings up the message
    // box, the second is online but no video was made ready. Neither may use up the one spin.
    SetOnline(false);
    panel->OnTurnConfirmClick();
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "Tips");
    SetOnline(true);
    panel->OnTurnConfirmClick();
    EXPECT_TRUE(panel->canTurnTable);
    EXPECT_FALSE(Shown(root, "panel/turntable/confirm/btn_disable"));
    EXPECT_EQ(ads->videoShows(), 0);
}

TEST_F(FinishPanelTest, WatchedVideoSpinsLandsPaysAndClosesTheRound) {
    Open(10, 40);
    const int before = user().diamaond;
    WatchVideoAndSpin();
    EXPECT_FALSE(Confirm()->interactable());
    const auto [id, angle] = Announced();
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 8);
    EXPECT_EQ(panel->randomRewardId, id);
    // A sector is 45 degrees wide, so 22.5 to either side of its middle. Keeping the offset within
    // 21.5 leaves a degree to the border: sector 3 may land from 68.5 to 111.5, and a neighbour
    // never ends up under the pointer.
    EXPECT_NEAR(angle, (id - 1) * 45.0f, 21.5f);

    h.StepSeconds(3.5f);
    EXPECT_FALSE(Shown(root, "panel/turntable/effect1") ||
                 Node(Node(root, "panel/turntable/bg/turn"), std::to_string(id))
                     ->transform()
                     ->Find("effect1"));
    h.StepSeconds(0.15f);
    // Landed: the wheel rests on the drawn angle and the winning sector is highlighted.
    EXPECT_NEAR(std::abs(glm::dot(Wheel()->localRotation(), engine::Euler({0, 0, angle}))), 1.0f,
                1e-4f);
    engine::Transform* effect = Wheel()->Find(std::to_string(id) + "/effect1");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_EQ(user().diamaond, before);

    h.StepSeconds(1.0f);
    const int rate = SettlementProbabilityData::Instance().GetDataFromId(id)->multipleRate;
    // Level 10 has a base of 30, so a sector with rate 3 pays 90. The diamonds were still
    // unchanged at the landing, which places the payout within the second after it.
    EXPECT_EQ(user().diamaond, before + 30 * rate);
    EXPECT_TRUE(root->activeSelf());
    h.StepSeconds(2.4f);
    EXPECT_TRUE(root->activeSelf());
    h.StepSeconds(0.15f);
    EXPECT_FALSE(root->activeSelf());

    // Hidden means ready for the next level.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(std::abs(glm::dot(Wheel()->localRotation(), engine::Quat(1, 0, 0, 0))), 1.0f,
                1e-6f);
    EXPECT_FALSE(effect->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(root, "panel/turntable/confirm/btn_disable"));
    EXPECT_TRUE(panel->canTurnTable);
    EXPECT_TRUE(Confirm()->interactable());
}

TEST_F(FinishPanelTest, ConfirmClosesAndOffersAnInterstitialUnderTheRemoteSwitch) {
    user().chapter = 12;
    for (int sw : {1, 0}) {
        data().C_WinInterSwitch = sw;
        ads->MakeInterstitialReady();
        // The show counter keeps rising over both passes, so each pass compares the difference
        // with the switch: 1 must give one ad, 0 none.
        const int shows = ads->interstitialShows();
        Open(11, 30);
        h.Step();  // the confirm button is wired on the first frame
        Press(root, "panel/confirm");
        EXPECT_FALSE(root->activeSelf()) << sw;
        EXPECT_EQ(ads->interstitialShows() - shows, sw) << "C_WinInterSwitch " << sw;
        if (ads->interstitialShowing()) ads->CloseInterstitial();
        // Closing the ad and clearing the time let the second pass start like the first, so that
        // its zero comes from the switch and not from what the first pass left behind.
        Script::Utils::ShowInterstitialManager2::Instance().lastVideoTime = 0;
    }
}

TEST_F(FinishPanelTest, DiamondCounterCountsUpToTheStoredDiamonds) {
    user().diamaond = 100;
    Open(7, 20);
    user().diamaond = 160;
    // The stored value changes first and the event follows, since the counter takes its target
    // from the stored diamonds. Halfway the text must lie strictly between 100 and 160, which
    // rules out a jump, and after 1.05 s it must be exact.
    Quorl_Framework::EventMgr::Dispatch(Quorl_Framework::EventType::RefreshDiamond);
    h.StepSeconds(0.5f);
    const int midway = std::stoi(TextOf(root, "panel/diamond/count"));
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 160);
    h.StepSeconds(0.55f);
    EXPECT_EQ(TextOf(root, "panel/diamond/count"), "160");
}

}  // namespace
