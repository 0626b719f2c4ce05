// The battle's resource lists, from the real asset file and from broken copies of it.
#include "game/battle/GameResConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/testing/Harness.h"
#include "game/setup/GameSetup.h"

namespace {

using Json = nlohmann::json;

// Checks the battle's resource lists from both sides: the shipped file must load with the needed
// entries filled, and a damaged copy must be refused with an exact message. The tests start either
// from LoadReal, which gives the parsed config, or from RealFile, which gives raw JSON to edit and
// pass to FromJsonText. Lists of different element types are checked through one ListView, so a
// single table can cover them. SetUp has to register the game types before a test loads anything.
class GameResConfigTest : public engine::test::EngineTest {
  protected:
    // The templates are prefabs of game components, so every game type must be known.
    void SetUp() override { SetupGame(); }
    static Json RealFile() {
        // A missing file is recorded as a failure and then read as an empty object, so the parse
        // does not throw on empty text. The last argument lets the file contain comments.
        auto text = engine::Resources::LoadText(GameResConfig::kDefaultPath);
        EXPECT_TRUE(text.has_value());
        return Json::parse(text.value_or("{}"), nullptr, true, true);
    }
    // Returns null after a failed load, because ASSERT macros cannot be used in a function that
    // returns a value. Callers therefore assert the pointer before using it.
    std::shared_ptr<GameResConfig> LoadReal() {
        auto r = GameResConfig::Load(GameResConfig::kDefaultPath);
        EXPECT_TRUE(r.ok()) << r.error();
        return r.ok() ? r.value() : nullptr;
    }
};

// How many entries a list has and whether entry i holds an asset.
struct ListView {
    size_t size;
    // Does no bounds check, so the caller compares the index with `size` first.
    std::function<bool(size_t)> has;
};
template <class T>
ListView View(const std::vector<T>& v) {
    // The lambda refers to the vector instead of copying it, so a view must not outlive its list.
    return {v.size(), [&v](size_t i) {
                // An unfilled entry is an empty string in a string list and a null pointer in the
                // others.
                if constexpr (std::is_same_v<T, std::string>)
                    return !v[i].empty();
                else
                    return v[i] != nullptr;
            }};
}

// Both ends are included: Range(0, 7) gives eight indices.
std::vector<size_t> Range(size_t from, size_t to) {
    std::vector<size_t> r;
    for (size_t i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

TEST_F(GameResConfigTest, RealFileLoadsEveryListWithoutError) {
    auto res = LoadReal();
    ASSERT_TRUE(res);
    // Looked at apart from the result, so an error logged during a load that still succeeds also
    // fails the test.
    EXPECT_TRUE(h.log().Texts(engine::LogLevel::Error).empty());
    // Through Resources as well, cached like any asset.
    auto a = engine::Resources::Load<GameResConfig>("GameResConfig");
    ASSERT_TRUE(a);
    // Compares pointers, so the second load must return the very same object, not an equal one.
    EXPECT_EQ(a, engine::Resources::Load<GameResConfig>("GameResConfig"));
    EXPECT_EQ(a->towerSamples, res->towerSamples);
}

TEST_F(GameResConfigTest, EveryIndexTheGameReadsIsFilled) {
    auto res = LoadReal();
    ASSERT_TRUE(res);
    struct Case {
        const char* list;
        ListView view;
        size_t minSize;
        std::vector<size_t> fixed;
    };
    // Indices left out of `fixed` are not checked: HitEffect 9 and sounds 0 may be empty. In each
    // row the highest fixed index is below `minSize`.
    const std::vector<Case> cases = {
        {"scences", View(res->scences), 8, Range(0, 7)},
        {"towerSamples", View(res->towerSamples), 44, Range(0, 43)},
        {"towerTops", View(res->towerTops), 9, Range(0, 8)},
        {"towerMats", View(res->towerMats), 5, Range(0, 4)},
        {"towerStateMesh", View(res->towerStateMesh), 88, Range(0, 87)},
        {"HitEffect",
         View(res->HitEffect),
         17,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}},
        {"sounds", View(res->sounds), 16, Range(1, 15)},
        {"cannoons", View(res->cannoons), 16, Range(0, 15)},
        {"bulletSamples", View(res->bulletSamples), 16, Range(0, 15)},
        {"itemIcons", View(res->itemIcons), 16, Range(0, 15)},
        {"itemIconShadows", View(res->itemIconShadows), 16, Range(0, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Must come before the loop and must stop the test, since `has` would read past the end of
        // a shorter list.
        ASSERT_GE(c.view.size, c.minSize);
        for (size_t i : c.fixed)
            EXPECT_TRUE(c.view.has(i)) << "index " << i;
    }
    // The alternating floor colour is the last material, so the random draw never takes it.
    EXPECT_EQ(res->towerMats.size(), 5u);
    // Boss floors and the chest have their own art, not an ordinary floor's.
    EXPECT_NE(res->towerSamples[40], res->towerSamples[0]);
    EXPECT_NE(res->towerTops[8], res->towerTops[0]);
    EXPECT_NE(res->bulletSamples[12], res->bulletSamples[13]);
}

// The item data indexes the model, bullet and icon lists; every item must find its entries.
TEST_F(GameResConfigTest, EveryItemFindsItsModelBulletsAndIcons) {
    auto res = LoadReal();
    ASSERT_TRUE(res);
    auto text = engine::Resources::LoadText("config/items.json");
    ASSERT_TRUE(text);
    const Json items = Json::parse(*text)["items"];
    // Without this an empty list would pass by running the loop zero times. A missing "items" key
    // reads as null, which also counts as empty.
    ASSERT_FALSE(items.empty());
    // The numbers come from data, so both ends of the range are tested before `has` indexes the
    // list.
    auto filled = [](const auto& list, int i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() && !!View(list).has(i);
    };
    std::vector<const engine::Sprite*> shadowsSeen;
    for (const Json& item : items) {
        const int id = item["id"];
        SCOPED_TRACE("item " + std::to_string(id));
        // Models and icons go by id, counted from 1: item 1 uses entry 0 and item 16 entry 15. The
        // shadow, bullet and skill effect numbers are used as they stand.
        EXPECT_TRUE(filled(res->cannoons, id - 1));
        EXPECT_TRUE(filled(res->itemIcons, id - 1));
        EXPECT_TRUE(filled(res->itemIconShadows, item["icon"].get<int>()));
        EXPECT_TRUE(filled(res->bulletSamples, item["bullet"].get<int>()));
        EXPECT_TRUE(filled(res->bulletSamples, item["skillEffect"].get<int>()));
        // An unfilled shadow has already failed above; skipping it here avoids an index outside
        // the list.
        if (filled(res->itemIconShadows, item["icon"].get<int>()))
            shadowsSeen.push_back(res->itemIconShadows[item["icon"].get<int>()].get());
    }
    // Each item has its own silhouette.
    std::sort(shadowsSeen.begin(), shadowsSeen.end());
    // Sorting puts equal pointers side by side, so finding no equal neighbours means no two items
    // share a shadow.
    EXPECT_EQ(std::adjacent_find(shadowsSeen.begin(), shadowsSeen.end()), shadowsSeen.end());
}

TEST_F(GameResConfigTest, BrokenFileNamesTheListAndIndex) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        std::string expected;
    };
    // Each case makes one fault in an otherwise good file. The misspelt list is added beside the
    // intact "bulletSamples", so the message has to be about the unknown name and not about a
    // missing list.
    const std::vector<Case> cases = {
        {"missing clip", [](Json& j) { j["sounds"][3] = "sounds/no_such_clip"; },
         "list \"sounds\" index 3: no audioclip asset \"sounds/no_such_clip\""},
        {"missing floor model", [](Json& j) { j["towerSamples"][41] = "prefabs/tower/gone"; },
         "list \"towerSamples\" index 41: no prefab asset \"prefabs/tower/gone\""},
        {"missing damaged mesh", [](Json& j) { j["towerStateMesh"][7] = "meshes/floor_gone"; },
         "list \"towerStateMesh\" index 7: no mesh asset \"meshes/floor_gone\""},
        {"missing effect prefab", [](Json& j) { j["HitEffect"][16] = "prefabs/noRicochet"; },
         "list \"HitEffect\" index 16: no prefab asset \"prefabs/noRicochet\""},
        {"missing icon", [](Json& j) { j["itemIconShadows"][5] = "sprites/item99_shadow"; },
         "list \"itemIconShadows\" index 5: no sprite asset \"sprites/item99_shadow\""},
        {"entry not a path", [](Json& j) { j["towerTops"][2] = 7; },
         "list \"towerTops\" index 2: expected an asset path"},
        {"list not an array", [](Json& j) { j["towerMats"] = "materials/floor_coral"; },
         "list \"towerMats\": expected an array of asset paths"},
        {"list missing", [](Json& j) { j.erase("cannoons"); }, "list \"cannoons\" is missing"},
        {"misspelt list", [](Json& j) { j["bulletSample"] = Json::array(); },
         "unknown list \"bulletSample\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so one case's damage does not reach the next.
        Json j = RealFile();
        c.breakIt(j);
        auto r = GameResConfig::FromJsonText(j.dump(), "broken.json");
        ASSERT_FALSE(r.ok());
        // Full equality also pins the file label in front and rules out further text after the
        // first fault.
        EXPECT_EQ(r.error(), "broken.json: " + c.expected);
    }
    auto syntax = GameResConfig::FromJsonText("{\"sounds\": [", "broken.json");
    ASSERT_FALSE(syntax.ok());
    // Only the label is checked here, which leaves the wording of the syntax error free.
    EXPECT_NE(syntax.error().find("broken.json: "), std::string::npos);
}

TEST_F(GameResConfigTest, MissingFileIsOneLoggedErrorAndNoAsset) {
    auto r = GameResConfig::Load("NoSuchConfig");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "no resource configuration \"NoSuchConfig\"");
    // The same text must be both returned to the caller and written to the log.
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, r.error()));
    EXPECT_EQ(engine::Resources::Load<GameResConfig>("NoSuchConfig"), nullptr);
}

}  // namespace
