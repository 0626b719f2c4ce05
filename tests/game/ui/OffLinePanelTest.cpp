// The offline reward: the time away priced by the offline table, shown from chapter 5, paid
// once, doubled for a video; the time of leaving stored when the game closes.
#include "game/ui/OffLinePanel.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/MessageBox.h"
#include "tests/game/ui/PanelTestFixture.h"

namespace {

using engine::PlayerPrefs;
using Script::Utils::REWARD_TYPE;

// The members are public because the arrange functions of NoPanelWhenNothingIsOwed call
// LeftMinutesAgo through an OffLineTest reference, which a derived test class may not do with
// protected members.
class OffLineTest : public panels_test::PanelTest {
  public:
    void SetUp() override {
        PanelTest::SetUp();
        canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        root = HiddenRoot("offlinePanel", canvas->transform());
        Add<engine::Text>(root, "coin");
        Add<engine::Button>(root, "confirm");
        VideoButtonAt(root, "confirm2");
        panel = root->AddComponent<OffLinePanel>();
    }
    static int64_t NowSeconds() { return engine::Clock::NowMs() / 1000; }
    // Stores a leaving time in whole seconds, as the decimal text ExitGame writes. Negative
    // minutes put it in the future: -120 stores now plus 7200.
    void LeftMinutesAgo(double minutes) {
        PlayerPrefs::SetString(OffLinePanel::prevOffLineLocal,
                               std::to_string(NowSeconds() - static_cast<int64_t>(minutes * 60)));
    }
    // The game scene starts: the interface controller asks the panel on its first frame.
    void Start(int chapter) {
        user().chapter = chapter;
        panel->ShowOffLine();
        h.Step(2);
    }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;
    OffLinePanel* panel = nullptr;
};

TEST_F(OffLineTest, RewardFollowsTheTableWithItsCap) {
    // Entry 1 of the shipped table: 5 diamonds per 10 minutes, at most 300.
    struct Case {
        long long seconds;
        int reward;
    };
    // Only full steps of 600 s count: 3540 s hold five, so 25, and 599 s hold none. Twenty hours
    // hold 120 steps, worth 600, which the cap cuts to 300. Negative time, as after a clock set
    // back, pays 0.
    for (const Case& c : {Case{59 * 60, 25}, Case{9 * 60, 0}, Case{10 * 60 - 1, 0},
                          Case{10 * 60, 5}, Case{20 * 3600, 300}, Case{-3600, 0}, Case{0, 0}})
        EXPECT_EQ(OffLinePanel::RewardFor(c.seconds), c.reward) << c.seconds << " s";
}

TEST_F(OffLineTest, AbsenceFromChapterFiveShowsThePanelWithItsReward) {
    // 59 minutes sit a full minute short of the sixth step, so the few frames run by Start do not
    // change the 25.
    LeftMinutesAgo(59);
    Start(5);
    ASSERT_TRUE(root->activeSelf());
    EXPECT_EQ(panel->coin, 25);
    EXPECT_EQ(TextOf(root, "coin"), "25");
    EXPECT_EQ(Only(Reports(), "page"),
              std::vector<std::string>{"page OFFLINE_REWARD unready video"});
}

TEST_F(OffLineTest, NoPanelWhenNothingIsOwed) {
    struct Case {
        const char* what;
        int chapter;
        std::function<void(OffLineTest&)> arrange;
    };
    // Chapter 4 comes with twenty hours away, worth 300 by the table, so the chapter alone keeps
    // the panel hidden. The last row stores a text that is not a number.
    const Case cases[] = {
        {"chapter 4", 4, [](OffLineTest& t) { t.LeftMinutesAgo(20 * 60); }},
        {"under one step", 5, [](OffLineTest& t) { t.LeftMinutesAgo(9); }},
        {"clock set back", 5, [](OffLineTest& t) { t.LeftMinutesAgo(-120); }},
        {"never closed", 5, [](OffLineTest&) {}},
        {"unreadable time", 5,
         [](OffLineTest&) { PlayerPrefs::SetString(OffLinePanel::prevOffLineLocal, "12ab"); }},
    };
    for (const Case& c : cases) {
        // Clears the time the previous row stored; without this "never closed", which stores
        // nothing, would run on the time two hours ahead.
        PlayerPrefs::DeleteAll();
        c.arrange(*this);
        Start(c.chapter);
        EXPECT_FALSE(root->activeSelf()) << c.what;
        EXPECT_TRUE(Only(Reports(), "page").empty()) << c.what;
    }
}

TEST_F(OffLineTest, ConfirmPaysTheRewardOnceAndKeepsTheStoredTime) {
    LeftMinutesAgo(20 * 60);
    Start(5);
    const int before = user().diamaond;
    Press(root, "confirm");
    EXPECT_EQ(user().diamaond, before + 300);
    EXPECT_FALSE(root->activeSelf());
    // A late video reward after the claim pays nothing more.
    panel->OnRewardVideoCallback();
    EXPECT_EQ(user().diamaond, before + 300);
    EXPECT_TRUE(PlayerPrefs::HasKey(OffLinePanel::prevOffLineLocal));
}

TEST_F(OffLineTest, WatchedVideoPaysTwice) {
    // Made ready before Start, so the panel finds the video when it shows and the button wears its
    // ready sprite.
    ads->MakeVideoReady();
    LeftMinutesAgo(20 * 60);
    Start(5);
    EXPECT_EQ(ButtonLook(root, "confirm2"), "ready");
    EXPECT_EQ(TextOf(root, "confirm2/text"), "Collect x2");
    const int before = user().diamaond;
    Reports();
    Press(root, "confirm2");
    ASSERT_TRUE(ads->videoShowing());
    EXPECT_EQ(Only(Reports(), "click"), std::vector<std::string>{"click OFFLINE_REWARD video"});
    ads->FinishVideo();
    h.Step();
    ASSERT_EQ(rewards, std::vector<REWARD_TYPE>{REWARD_TYPE::OFFLINE});
    // The rewards list shows that the finished video earned OFFLINE; the case then calls the
    // panel's callback itself. The doubling comes after the cap: 300 twice is 600.
    panel->OnRewardVideoCallback();
    EXPECT_EQ(user().diamaond, before + 600);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(OffLineTest, VideoRequestStopsWithoutNetworkOrVideo) {
    LeftMinutesAgo(59);
    Start(5);
    EXPECT_EQ(ButtonLook(root, "confirm2"), "unready");
    EXPECT_EQ(TextOf(root, "confirm2/text"), "No video now. Try later.");

    SetOnline(false);
    Press(root, "confirm2");
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "Tips");
    SetOnline(true);
    Press(root, "confirm2");  // online, but no video: the tip, no video asked for
    // Still the one box from the offline press: the list keeps it, so a second box would make the
    // count 2.
    EXPECT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(ads->videoShows(), 0);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(OffLineTest, ClosingStoresTheLocalTimeOfLeaving) {
    // The two-hour offset must not enter the stored value: 1750000123456 ms become 1750000123,
    // with no 7200 added.
    engine::Clock::SetLocalOffsetSeconds(2 * 3600);
    h.clock().SetMs(1'750'000'123'456);
    panel->ExitGame();
    EXPECT_EQ(PlayerPrefs::GetString(OffLinePanel::prevOffLineLocal), "1750000123");
    // The next start an hour later pays for that hour.
    h.clock().AdvanceSeconds(3600);
    // 3600 s are six steps of 5 diamonds.
    EXPECT_EQ(OffLinePanel::RewardFor(NowSeconds() - 1750000123), 30);
}

}  // namespace
