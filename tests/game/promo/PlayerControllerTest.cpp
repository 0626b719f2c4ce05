/*
 * Plays promo trailers in the home screen's frame and checks when one is taken, which one, and
 * what is shown and reported. Start puts a set of library rules in force before it instantiates
 * the frame, and HomeScreen then stands for one visit. Tests with several cases call Restart
 * between them, since the play count and the turns carry over from visit to visit.
 */
#include "game/promo/PlayerController.h"

#include <set>

#include "PromoFixture.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/promo/VideoManager.h"

namespace promo_test {
namespace {

using GameCenter::PlayerController;
using GameCenter::VideoManager;

// The home screen's frame from its prefab, with the library's rules in force.
class PlayerControllerTest : public PromoTest {
  protected:
    // Callers wrap this in ASSERT_NO_FATAL_FAILURE: a failed ASSERT returns only from Start, and
    // the test would go on with null pointers.
    void Start(const json& rules) {
        SetRules(rules);
        VideoManager::GetEnable();
        // The rules have to arrive before the prefab is instantiated, so that the controller wakes
        // with them in place.
        WaitForRules();
        auto prefab = engine::Resources::Load<engine::GameObject>("prefabs/ui/PromoVideo");
        ASSERT_TRUE(prefab);
        frame = engine::Instantiate(prefab.get(), nullptr);
        controller = PlayerController::Instance();
        ASSERT_TRUE(controller);
        // Player and button sit on the controller's own object, while the content is a separate
        // object that gets shown and hidden.
        player = controller->GetComponent<engine::VideoPlayer>();
        button = controller->GetComponent<engine::Button>();
        content = controller->VideoContent.get();
    }
    // One visit of the home screen: whether a trailer was taken for it.
    bool HomeScreen() {
        // The count is static and keeps growing over visits, so a play shows as a difference and
        // not as a value. The battle stop ends the trailer of the visit before.
        const int before = PlayerController::playCount();
        PlayerController::StopForBattle();
        PlayerController::PlayOnHomeScreen();
        return PlayerController::playCount() > before;
    }
    // Empty while the controller has no current design.
    std::string Title() const {
        auto* ui = controller->currentUi();
        return ui ? ui->transform()->Find("Title")->gameObject()->GetComponent<engine::Text>()->text
                  : "";
    }

    // Set by Start and not owned by the fixture. After Restart they are stale until Start is
    // called again.
    engine::GameObject* frame = nullptr;
    PlayerController* controller = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* content = nullptr;
};

TEST_F(PlayerControllerTest, ATrailerPlaysEveryFewHomeScreensAsTheLibrarySays) {
    struct Case {
        int intervalTimes;
        std::vector<bool> plays;  // home screens 1 to 6
    };
    // The first home screen never plays. With interval 0 every later one does; with interval 2 the
    // second plays, the third and fourth are skipped, the fifth plays and the sixth is skipped.
    for (const Case& c : {Case{0, {false, true, true, true, true, true}},
                          Case{2, {false, true, false, false, true, false}}}) {
        ASSERT_NO_FATAL_FAILURE(Start(TilecastRules(json::array(), c.intervalTimes)));
        std::vector<bool> plays;
        for (int i = 0; i < 6; ++i)
            plays.push_back(HomeScreen());
        EXPECT_EQ(plays, c.plays) << "interval " << c.intervalTimes;
        // Each case expects nothing on its first home screen, so it needs a new run.
        Restart();
    }
}

TEST_F(PlayerControllerTest, DownloadedTrailersTakeTurnsAndTheDesignChangesEverySecondPlay) {
    ASSERT_NO_FATAL_FAILURE(Start(
        TilecastRules({Trailer("a.mp4", ClipBytes("stack_drop"), "Game A", "com.example.a"),
                       Trailer("b.mp4", ClipBytes("sky_garden"), "Game B", "com.example.b")})));
    // Both files must be on disk first, or the turns would start with fewer trailers than the test
    // counts on.
    ASSERT_TRUE(Pump([] { return VideoManager::VideoPath().size() == 2; }));
    HomeScreen();  // the first home screen of a run plays nothing
    std::vector<std::string> titles, designs;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(HomeScreen());
        titles.push_back(Title());
        designs.push_back(controller->currentUi()->name());
        int shown = 0;
        for (const auto& d : controller->UiFrames)
            shown += d->activeSelf() ? 1 : 0;
        // Exactly one design is active at a time, so changing the design also hides the one
        // before.
        EXPECT_EQ(shown, 1);
    }
    // The two take turns (in the order the folder lists them).
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_EQ(titles[2], titles[0]);
    EXPECT_EQ(titles[3], titles[1]);
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()),
              (std::set<std::string>{"Game A", "Game B"}));
    EXPECT_EQ(designs, (std::vector<std::string>{"Frame1", "Frame1", "Frame2", "Frame2"}));
    EXPECT_EQ(player->source, engine::VideoSource::Url);
    // Which trailer comes first is not fixed, so the expected file follows from the last title.
    // Stored videos are looked up by the MD5 of their bytes.
    const std::string lastClip = titles[3] == "Game A" ? "stack_drop" : "sky_garden";
    EXPECT_EQ(player->url,
              *VideoManager::VideoPath().Find(engine::net::Md5Hex(ClipBytes(lastClip))));

    const auto events = PromoEvents();
    // Later plays may log more events; only the first two, which belong to the first play, are
    // checked.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].at("name_s"), "gc_20001");
    EXPECT_EQ(events[0].at("type_s"), "TileCast");
    EXPECT_EQ(events[0].at("title_s"), titles[0]);
    EXPECT_EQ(events[0].at("game_label_s"), "T1");
    EXPECT_EQ(events[1].at("name_s"), "gc_20002");
    EXPECT_EQ(events[1].at("target_pkg_name_s"),
              titles[0] == "Game A" ? "com.example.a" : "com.example.b");
}

// The service announces no trailer: a built-in one plays, its pictures advancing in the frame.
TEST_F(PlayerControllerTest, ABuiltInTrailerPlaysInTheFrameWhenNoneIsAnnounced) {
    ASSERT_NO_FATAL_FAILURE(Start(TilecastRules(json::array())));
    HomeScreen();
    // The second visit is the first that may play.
    ASSERT_TRUE(HomeScreen());
    EXPECT_EQ(Title(), "Stack Drop");
    EXPECT_EQ(player->source, engine::VideoSource::VideoClip);
    EXPECT_FALSE(content->activeSelf());  // until the video is prepared
    ASSERT_TRUE(Pump([&] { return content->activeSelf(); }));
    ASSERT_TRUE(Pump([&] { return player->framesShown() >= 10; }));
    auto* image = content->GetComponent<engine::RawImage>();
    // The image shows the player's own texture, not a copy, so new frames appear without further
    // assignment.
    EXPECT_EQ(image->texture, player->texture());
    EXPECT_EQ(image->texture->width, 320);
    EXPECT_TRUE(button->interactable());
    // A built-in trailer reports gc_20003 as its second event, where a downloaded one reports
    // gc_20002.
    EXPECT_EQ(PromoEventNames(), (std::vector<std::string>{"gc_20001", "gc_20003"}));

    // A battle stops it and hides the frame.
    PlayerController::StopForBattle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(PlayerControllerTest, WithNothingToPlayTheFrameStaysHiddenAndItsButtonOff) {
    // With these three games installed no built-in trailer is left to offer, and the rules
    // announce none.
    for (const char* p :
         {"com.tarnworks.stackdrop", "com.tarnworks.skygarden", "com.tarnworks.pixellife"})
        Install(p);
    ASSERT_NO_FATAL_FAILURE(Start(TilecastRules(json::array())));
    for (int i = 0; i < 3; ++i)
        HomeScreen();
    // Gives a video that was wrongly started time to be prepared and show itself.
    h.Step(30);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_TRUE(PromoEventNames().empty());
}

TEST_F(PlayerControllerTest, ADamagedTrailerIsDroppedAtPlayTimeAndFetchedAgain) {
    const std::string bytes = ClipBytes("stack_drop");
    const std::string key = engine::net::Md5Hex(bytes);
    ASSERT_NO_FATAL_FAILURE(
        Start(TilecastRules({Trailer("a.mp4", bytes, "Game A", "com.example.a")})));
    ASSERT_TRUE(Pump([] { return VideoManager::VideoPath().size() == 1; }));
    // Overwrites the stored file after its download was accepted, so the damage can only be
    // noticed when the trailer is about to play.
    std::ofstream(VideosFolder() / (key + ".mp4"), std::ios::trunc) << "damaged";
    HomeScreen();
    HomeScreen();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(content->activeSelf());
    // The entry is dropped and comes back once the file is fetched again. The second request
    // counted below proves it, since a kept entry would satisfy this wait at once.
    ASSERT_TRUE(Pump([&] { return VideoManager::VideoPath().size() == 1; }));
    EXPECT_EQ(served_->Gets("a.mp4"), 2);
    EXPECT_EQ(engine::net::Md5FileHex((VideosFolder() / (key + ".mp4")).string()), key);
}

TEST_F(PlayerControllerTest, ATapOpensTheStorePageAndIsReported) {
    struct Case {
        bool storeInstalled;
        std::string result, handler;
    };
    // The same tap goes to the store app when it is installed and to the browser otherwise, and
    // the report carries "1" or "0" accordingly.
    for (const Case& c : {Case{true, "1", "com.android.vending"},
                          Case{false, "0", plugins::android::kDefaultBrowserPackage}}) {
        if (c.storeInstalled)
            Install("com.android.vending",
                    {{"android.intent.action.VIEW", {"https", "market"}, "", {}, "StoreActivity"}});
        ASSERT_NO_FATAL_FAILURE(Start(TilecastRules(json::array())));
        HomeScreen();
        HomeScreen();
        button->Press();
        const auto& started = plugins::android::AndroidDevice::Get().started();
        // One tap starts one activity. The second case expects one as well, so Restart must clear
        // the device's list, and the installed store with it.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].handlerPackage, c.handler);
        EXPECT_EQ(started[0].data,
                  "https://play.google.com/store/apps/details?id=com.tarnworks.stackdrop");
        const auto events = PromoEvents();
        // The first two events come from the trailer's start, so the tap's own are at index 2 and
        // 3.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[2].at("name_s"), "gc_20006");
        EXPECT_EQ(events[3].at("name_s"), "gc_20004");
        EXPECT_EQ(events[3].at("if_gpstore_s"), c.result);
        EXPECT_EQ(events[3].at("target_pkg_name_s"), "com.tarnworks.stackdrop");
        EXPECT_EQ(ClickRecords(),
                  (std::vector<std::pair<std::string, int>>{{"com.tarnworks.stackdrop", 1}}));
        Restart();
    }
}

}  // namespace
}  // namespace promo_test
