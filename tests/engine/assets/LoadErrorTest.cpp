/*
 * Feeds broken scene and prefab files to the loader and checks both the error text and the state
 * left afterwards. The parameterized test loads a good scene first, then a bad file, and compares
 * object count, roots, prefabs, settings and events with what they should be after a failure.
 * Files that are not valid JSON are tested separately, because their messages name a line and
 * column instead of an object path.
 */
#include <gtest/gtest.h>

#include "AssetsFixture.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneSettings.h"

namespace assets_test {
namespace {

// The file is relative to the assets folder, while the message is the whole expected text and
// shows the path with "assets/" in front. When the failure lies inside a prefab, the message
// begins with the innermost file and adds one "prefab used at" part for each level outwards, as
// the prefabCycle entry shows with two.
struct BadFile {
    const char* file;
    const char* message;
};

// Every bad file first builds a prefab instance and a plain object, then fails.
const BadFile kBadFiles[] = {
    {"bad/unknownType.json",
     "assets/bad/unknownType.json: object \"Canvas/Home\": no component type \"Imagee\""},
    {"bad/unknownField.json",
     "assets/bad/unknownField.json: object \"Canvas/Title\": field \"txt\" of Caption: no such "
     "field"},
    {"bad/wrongType.json",
     "assets/bad/wrongType.json: object \"Canvas/Start\": field \"count\" of Probe: expected a "
     "number"},
    {"bad/missingPrefab.json",
     "assets/bad/missingPrefab.json: object \"Canvas/Reward\": no prefab \"prefabs/nope\""},
    {"bad/badReference.json",
     "assets/bad/badReference.json: object \"Canvas/Start\": field \"target\" of Probe: no object "
     "of the wanted type at path \"Canvas/Hom/Title\""},
    {"bad/wrongReferenceType.json",
     "assets/bad/wrongReferenceType.json: object \"Canvas/Start\": field \"peer\" of Probe: no "
     "object of the wanted type at path \"Canvas/Title\""},
    {"bad/missingAsset.json",
     "assets/bad/missingAsset.json: object \"Canvas/Start\": field \"note\" of Probe: no text "
     "asset \"notes/absent\""},
    {"bad/prefabCycle.json",
     "assets/prefabs/cycleB.json: object \"b/inner\": prefab cycle: prefabs/cycleA -> "
     "prefabs/cycleB -> prefabs/cycleA; prefab used at assets/prefabs/cycleA.json: object "
     "\"a/b\"; prefab used at assets/bad/prefabCycle.json: object \"Loop\""},
    {"bad/badOverride.json",
     "assets/bad/badOverride.json: object \"Canvas/Reward\": override \"captoin\": no such object "
     "in the prefab"},
    {"bad/brokenPrefab.json",
     "assets/prefabs/broken.json: object \"broken/label\": field \"text\" of Caption: expected a "
     "string; prefab used at assets/bad/brokenPrefab.json: object \"Canvas/Broken\""},
    {"bad/unknownKey.json",
     "assets/bad/unknownKey.json: object \"Canvas\": unknown key \"chlidren\""},
    {"bad/badPrefabField.json",
     "assets/bad/badPrefabField.json: object \"Canvas/Start\": field \"spawn\" of Probe: no prefab "
     "\"prefabs/nope\""},
    {"bad/doubleRootSetting.json",
     "assets/bad/doubleRootSetting.json: object \"Canvas/Reward\": \"active\" is given both on "
     "the node and in overrides"},
    {"bad/badOverridePath.json",
     "assets/bad/badOverridePath.json: object \"Canvas/Reward\": bad override path \"caption/\""},
    {"bad/rectOnPlainPrefab.json",
     "assets/bad/rectOnPlainPrefab.json: object \"Canvas/Spawner\": has a plain transform, not a "
     "RectTransform: use \"transform\""},
    {"bad/absentOverrideComponent.json",
     "assets/bad/absentOverrideComponent.json: object \"Canvas/Reward/icon\": has no Caption "
     "component to override"},
};

class LoadErrorTest : public AssetsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(LoadErrorTest, OneMessageNamesFileAndPathAndNothingIsLeftBehind) {
    const BadFile& bad = GetParam();
    // Gives the failed load something to damage: without live objects and roots, the comparisons
    // below would start from an empty engine.
    ASSERT_TRUE(BuildScene("scenes/2.json").ok());
    const size_t objects = Engine::Get().objectCount();
    const auto roots = Engine::Get().RootObjects();

    auto r = BuildScene(bad.file);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), bad.message);
    // Exact equality also catches a second log entry, for example one from each level of nested
    // prefabs.
    EXPECT_EQ(Errors(), (std::vector<std::string>{bad.message}));
    EXPECT_EQ(Engine::Get().objectCount(), objects);
    EXPECT_EQ(Engine::Get().RootObjects(), roots);
    // Prefabs that were read on the way to the error are dropped again, since none was loaded
    // before it.
    EXPECT_EQ(PrefabLibrary::loadedCount(), 0u);
    // The settings end up empty even though the objects of the first scene stay.
    EXPECT_TRUE(SceneSettings::Current().empty());
    // Runs two frames so that a wake-up put off to a later frame would still reach the event list.
    h.Step(2);
    // Both entries come from the good scene; a probe built by the bad file must not add one.
    EXPECT_EQ(Events(), (std::vector<std::string>{"game.Awake", "game.OnEnable"}));
}

INSTANTIATE_TEST_SUITE_P(BadFiles, LoadErrorTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // Test names may not contain slashes or dots, so
                             // "bad/unknownType.json" is first cut to "unknownType.json" and then
                             // to "unknownType".
                             std::string name = info.param.file;
                             name = name.substr(name.find('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

class SyntaxErrorTest : public AssetsTest {};

TEST_F(SyntaxErrorTest, NamesTheLineAndColumn) {
    auto r = BuildScene("bad/syntax.json");
    ASSERT_FALSE(r.ok());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The rest of the message is left open.
    EXPECT_EQ(r.error().rfind("assets/bad/syntax.json: line 3, column 18: syntax error", 0), 0u)
        << r.error();
    EXPECT_EQ(Errors(), (std::vector<std::string>{r.error()}));
}

TEST_F(SyntaxErrorTest, AnUnfinishedFileNamesItsEnd) {
    // Prefabs are named without an extension, yet the message shows the file name with ".json".
    auto r = PrefabLibrary::Load("bad/truncated");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("assets/bad/truncated.json: line 2, column 15: syntax error", 0), 0u)
        << r.error();
}

}  // namespace
}  // namespace assets_test
