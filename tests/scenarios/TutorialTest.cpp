// The tutorial in the real game: guides 1-4 on levels 1-4 once each, none on a replayed level,
// a guide started is never shown again, and the laser guide's stopped rings.
#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/battle/BlockObject.h"
#include "game/battle/GuideManager.h"
#include "game/framework/AccessPrefs.h"
#include "tests/game/ui/ContrastLookCheck.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

class Tutorial : public GameRun {
  protected:
    void SetUp() override {
        GameRun::SetUp();
        EnterGame();
    }
    static GuideManager& guide() { return GuideManager::Instance(); }
    // A fresh profile's home screen has started guide 1; a test of a later guide walks past it.
    void PastTheFirstGuide() {
        ASSERT_EQ(guide().getGuideId(), 1);
        guide().GuideDone();
    }
    // The home screen of `level`, reached as the player's furthest.
    void HomeOn(int level) {
        ChooseLevel(level);
        ui().ShowStartPanel();
        h.Step();
    }
    // The overlay's child of the guide that shows, or "" when no overlay is up.
    std::string Shown() {
        engine::GameObject* overlay = nullptr;
        for (auto* t : h.Object("Canvas")->transform()->children())
            if (t->gameObject()->name().starts_with("guidePanel")) overlay = t->gameObject();
        if (!overlay) return "";
        std::string out;
        for (auto* g : overlay->transform()->children()) {
            if (!g->gameObject()->activeSelf()) continue;
            out = g->gameObject()->name();
            for (auto* s : g->children())
                if (s->gameObject()->activeSelf()) out += "/" + s->gameObject()->name();
        }
        return out;
    }
    static constexpr const char* kOverlay = "Canvas/guidePanel(Clone)";
    static constexpr const char* kHomeHand = "Canvas/startPanel/hint/hand";
    static constexpr const char* kHomeHintText = "Canvas/startPanel/hint/text";
    int SavedGuideStep() {
        data().FlushPlayerWrites();
        SQLite::Database db(
            (std::filesystem::path(engine::Application::persistentDataPath()) / "user.db")
                .string());
        return db.execAndGet("SELECT guideStep FROM user").getInt();
    }
};

TEST_F(Tutorial, EachOfTheFirstFourLevelsTeachesOnce) {
    EXPECT_EQ(guide().getGuideId(), 1) << "a fresh player's home screen starts guide 1";
    EXPECT_EQ(Shown(), "guide1/step1");
    StartBattle();
    EXPECT_EQ(guide().getGuideId(), 0) << "starting the battle was guide 1";
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(SavedGuideStep(), 1);

    HomeOn(2);
    EXPECT_EQ(guide().getGuideId(), 2);
    EXPECT_EQ(Shown(), "guide2/step1");
    guide().GuideNext();  // the home panel's upgrade button
    h.Step();
    EXPECT_EQ(Shown(), "");

    HomeOn(3);
    EXPECT_EQ(Shown(), "guide3/step1");
    guide().GuideNext();  // the shop opened with a video ready
    EXPECT_EQ(Shown(), "guide3/step2");
    guide().GuideNext();  // the item unlocked
    h.Step();
    EXPECT_EQ(guide().getGuideId(), 0);
    EXPECT_EQ(Shown(), "");

    // Back on an earlier home screen, and again on level 3: nothing starts twice.
    HomeOn(3);
    EXPECT_EQ(guide().getGuideId(), 0);
    EXPECT_TRUE(guide().CheckCouldGuideStart(4) == false) << "guide 4 waits for level 4";
    ChooseLevel(4);
    EXPECT_TRUE(guide().CheckCouldGuideStart(4));
}

TEST_F(Tutorial, AReplayedLevelStartsNoGuide) {
    PastTheFirstGuide();
    user().guideStep = 1;
    user().chapter = 5;
    data().UpdateUser();
    manager().SetGameLevel(2);
    ui().ShowStartPanel();
    h.Step();
    EXPECT_EQ(guide().getGuideId(), 0);
    EXPECT_FALSE(guide().CheckCouldGuideStart(2));
    EXPECT_EQ(Shown(), "");
}

// Quitting the game while guide 3 shows: the started guide is already saved, so the next start
// shows none.
TEST_F(Tutorial, AGuideQuitHalfwayIsNeverShownAgain) {
    PastTheFirstGuide();
    user().guideStep = 2;
    HomeOn(3);
    ASSERT_EQ(guide().getGuideId(), 3);
    EXPECT_EQ(SavedGuideStep(), 3) << "saved as it starts";
    guide().GuideDone();  // the process ends; the manager starts empty next time
    HomeOn(3);
    EXPECT_EQ(guide().getGuideId(), 0);
}

// A home-screen guide the player walks past ends with the battle start instead of riding along.
TEST_F(Tutorial, AHomeGuideWalkedPastEndsWithTheBattle) {
    PastTheFirstGuide();
    user().guideStep = 1;
    HomeOn(2);
    ASSERT_EQ(guide().getGuideId(), 2);
    StartBattle();
    EXPECT_EQ(guide().getGuideId(), 0);
    EXPECT_EQ(Shown(), "");
    ui().onRetryBtn();
    h.Step();
    EXPECT_TRUE(Shows(kHomeHand)) << "the home screen's hand is back";
}

// While guide 2 or 3 points at a button, its hand is the only one: the home screen's own "tap to
// start" hand and its "hold to fire" line hide, through every step, and come back when the guide
// is done.
TEST_F(Tutorial, OnlyTheGuidesHandShowsWhileItPointsAtAButton) {
    PastTheFirstGuide();
    h.Step();
    ASSERT_TRUE(Shows(kHomeHand));
    for (const int id : {2, 3}) {
        SCOPED_TRACE(id);
        user().guideStep = id - 1;
        HomeOn(id);
        ASSERT_EQ(guide().getGuideId(), id);
        for (int step = 1; step <= guide().guides[id]; ++step) {
            const std::string hand = std::string(kOverlay) + "/guide" + std::to_string(id) +
                                     "/step" + std::to_string(step) + "/hand";
            EXPECT_TRUE(Shows(hand)) << hand;
            EXPECT_FALSE(Shows(kHomeHand)) << "step " << step;
            EXPECT_FALSE(Shows(kHomeHintText)) << "step " << step;
            guide().GuideNext();
            h.Step();
        }
        EXPECT_EQ(Shown(), "");
        EXPECT_TRUE(Shows(kHomeHand));
        EXPECT_TRUE(Shows(kHomeHintText));
    }
}

// The laser guide's hint shows in the middle of a battle: it wears the high-contrast look with the
// option on, and only then.
class LaserGuideHint : public Tutorial, public ::testing::WithParamInterface<bool> {};

TEST_P(LaserGuideHint, WearsTheContrastLookOnlyWithTheOptionOn) {
    AccessPrefs::Set(AccessPrefs::Option::HighContrast, GetParam());
    PastTheFirstGuide();
    user().guideStep = 3;
    HomeOn(4);
    StartBattle();
    ASSERT_TRUE(Play([] { return guide().getGuideId() == 4; }, 20.0f))
        << "the first hit never readied the laser guide";
    const std::string path = std::string(kOverlay) + "/guide4/step1/hint/text";
    ASSERT_TRUE(Shows(path));
    const engine::Text& hint = *h.Object(path)->GetComponent<engine::Text>();
    if (GetParam())
        contrastcheck::ExpectOutlined(hint, path);
    else
        EXPECT_FALSE(contrastcheck::WearsTheLook(hint));
}

INSTANTIATE_TEST_SUITE_P(Tutorial, LaserGuideHint, ::testing::Bool());

// Level 4: the first hit fills the laser, the rings turn on into the 220-230 degree window and
// stand still, the clock stops; a press before that is ignored, the press after fires the laser
// through the gap and everything runs again.
TEST_F(Tutorial, TheLaserGuideStopsTheRingsWithTheGapBeforeTheCannon) {
    PastTheFirstGuide();
    user().guideStep = 3;
    HomeOn(4);
    EXPECT_EQ(guide().getGuideId(), 0);
    StartBattle();
    // The bot fires only when its shot passes the rings.
    ASSERT_TRUE(Play([] { return guide().getGuideId() == 4; }, 20.0f))
        << "the first hit never readied the laser guide";
    bot.Reset();
    EXPECT_EQ(Shown(), "guide4/step1");
    EXPECT_EQ(manager().StopRotateBlocks, 1);
    const float energy = gun().energy;
    ui().onLaserBtn();
    EXPECT_EQ(gun().energy, energy) << "pressed while the rings still turn: ignored";

    ASSERT_TRUE(h.StepUntil([this] { return manager().StopRotateBlocks == 2; }, 20.0f));
    auto angles = [this] {
        std::vector<float> out;
        for (BlockObject* ring :
             {tower().outBlock.get(), tower().midBlock.get(), tower().innerBlock.get()}) {
            if (ring && ring->gameObject()->activeInHierarchy())
                out.push_back(ring->transform()->localEulerAngles().y);
        }
        return out;
    };
    const std::vector<float> held = angles();
    ASSERT_FALSE(held.empty());
    h.StepSeconds(1.0f);
    const std::vector<float> later = angles();
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_NEAR(later[i], held[i], 1e-3) << "the rings stand still";
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](float a) {
        return a > 220.0f && a < 230.0f;
    })) << "no ring stopped in the window";

    const int pieces = tower().PieceCount();
    ASSERT_TRUE(h.Click("Canvas/battlePanel/laserBtn"));
    h.StepSeconds(2.0f);
    EXPECT_EQ(guide().getGuideId(), 0);
    EXPECT_EQ(manager().StopRotateBlocks, 0);
    EXPECT_EQ(tower().PieceCount(), pieces - 1) << "the laser broke the floor";
    EXPECT_FALSE(Shows("Canvas/relivePanel")) << "the laser met a guard";
    EXPECT_EQ(SavedGuideStep(), 4);
}

}  // namespace
}  // namespace scenario
