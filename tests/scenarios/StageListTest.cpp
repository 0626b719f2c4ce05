// The stage list in the real game: its pages and tiles for a player's progress, the snapping
// pages under a drag, and a tile that plays its level.
#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "game/shop/PageView.h"
#include "game/shop/StagePanel.h"
#include "tests/scenarios/GameRunFixture.h"

namespace scenario {
namespace {

constexpr const char* kPanel = "Canvas/StagePanel";
constexpr const char* kContent = "Canvas/StagePanel/panel/Scroll View/Viewport/Content";

// Shared steps of the stage list tests. Reach writes the player's progress and redraws the home
// screen, then Open taps through to the list, and the remaining helpers read the pages that are
// up. The order matters, since the expected pages follow from the chapter set before the list
// opens. Page numbers here start at 1, while child indexes and posList start at 0.
class StageList : public GameRun {
  protected:
    // A player on `chapter` with `stars` on each of the first levels, at home.
    void Reach(int chapter, std::initializer_list<std::pair<int, int>> stars = {}) {
        // The game has to be entered first, because the user row and the level data are changed in
        // place afterwards. initUI comes last so that the home screen is drawn from the new
        // chapter.
        EnterGame();
        user().chapter = chapter;
        for (auto [level, n] : stars)
            data().UpdateUserLevelStar(level, 30, n);
        data().UpdateUser();
        ui().initUI();
        h.Step();
    }
    // An ASSERT that fails in here returns from Open only, not from the calling test. The posList
    // check comes last because tests index into it.
    void Open() {
        ASSERT_TRUE(h.Click("Canvas/startPanel/stage"));
        h.StepSeconds(0.3f);
        ASSERT_TRUE(Shows(kPanel));
        ASSERT_FALSE(pages().posList.empty());
    }
    // The lookups are dereferenced unchecked, so the panel must be in the scene.
    StagePanel& panel() { return *h.Object(kPanel)->GetComponent<StagePanel>(); }
    PageView& pages() {
        return *h.Object("Canvas/StagePanel/panel/Scroll View")->GetComponent<PageView>();
    }
    engine::GameObject* Page(int i) { return panel().Page(i); }
    // The shown tiles of a page, by their numbers.
    std::vector<std::string> Tiles(int page) {
        std::vector<std::string> out;
        engine::GameObject* p = Page(page);
        // A page that is missing or has no child yet gives an empty list, which is how a test
        // recognises a page that has not been filled.
        if (!p || p->transform()->childCount() == 0) return out;
        // The tiles sit one level down, under the page's first child. Hidden ones are skipped, so
        // the result's size is the number of levels on show.
        for (auto* t : p->transform()->GetChild(0)->children())
            if (t->gameObject()->activeSelf())
                out.push_back(t->Find("text")->gameObject()->GetComponent<engine::Text>()->text);
        return out;
    }
    int ShownChildren(const char* path) {
        int n = 0;
        for (auto* t : h.Object(path)->transform()->children())
            if (t->gameObject()->activeSelf()) ++n;
        return n;
    }
    // The sprite of a tile's part compared with a template picture of the panel.
    bool Looks(int page, int k, const std::string& part, const std::string& picture) {
        auto* tile = Page(page)->transform()->GetChild(0)->GetChild(k);
        auto* shown = tile->Find(part)->gameObject()->GetComponent<engine::Image>();
        auto* ref = h.Object(std::string(kPanel) + "/panel/prefab/" + picture)
                        ->GetComponent<engine::Image>();
        return shown->sprite == ref->sprite;
    }
};

// Expected layout for a chapter at twenty levels a page: chapter 45 fills two pages with 40 levels
// and leaves 5 tiles on page 3.
struct PageCase {
    int chapter;
    int pages;
    size_t lastTiles;
};

class StagePages : public StageList, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StagePages, TwentyTilesAPageUpToThePlayersLevel) {
    const PageCase c = GetParam();
    Reach(c.chapter);
    Open();
    EXPECT_EQ(ShownChildren(kContent), c.pages);
    EXPECT_EQ(ShownChildren("Canvas/StagePanel/panel/points"), c.pages);
    EXPECT_EQ(panel().currentPage, c.pages) << "the list opens on the last page";
    // Must be fatal, as back() on an empty vector in the next check is undefined.
    ASSERT_EQ(Tiles(c.pages).size(), c.lastTiles);
    EXPECT_EQ(Tiles(c.pages).back(), std::to_string(c.chapter));
    EXPECT_TRUE(Looks(c.pages, static_cast<int>(c.lastTiles) - 1, "bg", "item_bg_inactive"))
        << "the current level's tile has its own background";
    EXPECT_TRUE(Looks(c.pages, static_cast<int>(c.lastTiles) - 1, "star1", "star_inactive"));
    // With a single page, page 1 is also the page the list opens on, so it is filled already.
    if (c.pages > 1) {
        EXPECT_TRUE(Tiles(1).empty()) << "earlier pages fill when dragged to";
    }
    auto* lastDot = h.Object("Canvas/StagePanel/panel/points")->transform()->GetChild(c.pages - 1);
    EXPECT_TRUE(lastDot->gameObject()->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(h.TextAt("Canvas/StagePanel/panel/current_stage"),
              "STAGE " + std::to_string(c.chapter));

    ASSERT_TRUE(h.Click("Canvas/StagePanel/panel/quit_button"));
    h.Step();
    EXPECT_FALSE(Shows(kPanel));
    EXPECT_EQ(ShownChildren(kContent), 0) << "closing destroys the pages";
}

// The cases sit on the page boundary: 20 just fills one page, and 21 opens a second with a single
// tile.
INSTANTIATE_TEST_SUITE_P(Chapters, StagePages,
                         ::testing::Values(PageCase{1, 1, 1}, PageCase{20, 1, 20},
                                           PageCase{21, 2, 1}, PageCase{45, 3, 5}),
                         [](const auto& info) {
                             // The chapter becomes the test's name suffix, so each case needs a
                             // different chapter.
                             return "chapter" + std::to_string(info.param.chapter);
                         });

// The page positions the snapping works from, and the nearest page on a release.
TEST_F(StageList, PagePositionsAndTheNearestPage) {
    Reach(21);
    Open();
    ASSERT_EQ(pages().posList.size(), 2u);
    // Positions are page centres on a 0 to 1 scale: with two pages, 0.5 / 2 = 0.25 and 1.5 / 2 =
    // 0.75.
    EXPECT_FLOAT_EQ(pages().posList[0], 0.25f);
    EXPECT_FLOAT_EQ(pages().posList[1], 0.75f);
    EXPECT_EQ(pages().NearestPage(0.5f), 0) << "halfway snaps to the lower page";
    // 0.51 is 0.26 from the first page and 0.24 from the second, so the second wins.
    EXPECT_EQ(pages().NearestPage(0.51f), 1);
}

// Drags towards earlier pages fill them, the release snaps to a whole page with its dot, and
// a tile there plays its level at once with the stars the player has on it.
TEST_F(StageList, ADragFillsAnEarlierPageAndATileReplaysItsLevel) {
    // Chapter 45 opens on page 3, so two drags are needed to reach level 12 on page 1.
    Reach(45, {{12, 2}});
    Open();
    const auto view = engine::EventSystem::current().ScreenCenterOf(
        h.Object("Canvas/StagePanel/panel/Scroll View"));
    ASSERT_TRUE(view.has_value());
    const float width = static_cast<float>(engine::Screen::width());
    for (int page = 2; page >= 1; --page) {
        // Dragging to the right pulls in the page on the left, which is the earlier one.
        engine::EventSystem::current().Drag(*view, *view + engine::Vec2(width * 0.7f, 0), 12);
        // Leaves the glide time to finish before the position is compared.
        h.StepSeconds(0.5f);
        EXPECT_EQ(panel().currentPage, page);
        // The panel counts pages from 1 and the view from 0, so page 2 is index 1 here and in
        // posList.
        EXPECT_EQ(pages().currentPageIndex, page - 1);
        EXPECT_NEAR(pages().rect->horizontalNormalizedPosition(), pages().posList[page - 1], 1e-4)
            << "the glide ends on the page";
        ASSERT_EQ(Tiles(page).size(), 20u);
        auto* dot = h.Object("Canvas/StagePanel/panel/points")->transform()->GetChild(page - 1);
        EXPECT_TRUE(dot->gameObject()->GetComponent<engine::Toggle>()->isOn());
    }
    EXPECT_TRUE(Looks(1, 11, "star2", "star_active"));
    EXPECT_TRUE(Looks(1, 11, "star3", "star_inactive"));

    // Page objects are named by their number, and the name of the child holding the tiles is read
    // from the scene. The tile itself is named by its level, not by its index.
    const std::string tile = std::string(kContent) + "/1/" +
                             Page(1)->transform()->GetChild(0)->gameObject()->name() + "/tile12/bg";
    ASSERT_TRUE(h.Click(tile));
    h.Step();
    EXPECT_FALSE(Shows(kPanel));
    EXPECT_EQ(manager().GetNowGameLevel(), 12);
    EXPECT_TRUE(Shows("Canvas/battlePanel")) << "the battle starts at once";
    // The battle panel can be up before the gun reports the game as running, so this waits up to
    // five seconds.
    ASSERT_TRUE(h.StepUntil([this] { return gun().GetGameState(); }, 5.0f));
    EXPECT_EQ(user().chapter, 45) << "replaying keeps the player's furthest level";
    ASSERT_NE(data().GetUserLevelData(12), nullptr);
    // The level has only been started, so the two stars given at the beginning must still be
    // there.
    EXPECT_EQ(data().GetUserLevelData(12)->stars, 2);
}

}  // namespace
}  // namespace scenario
