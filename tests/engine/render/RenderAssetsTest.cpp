/*
 * Loads render assets from JSON and checks the resulting objects or the logged errors. Most tests
 * write small files into a temporary assets folder, load them through Resources by a path without
 * extension, and read the harness log. A parameterised test feeds in malformed files, one fault
 * each, and expects a null result with a single precise message. The others cover caching,
 * composite meshes, materials, render textures and clips, and the last test loads the files in the
 * source tree's own asset folders.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPaths.h"
#include "engine/core/Resources.h"
#include "engine/render/MaterialBlend.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class RenderAssetsTest : public test::TempAssetsTest {};

// One malformed file and the message it must cause. The kind picks the loader, so several rows can
// reuse the same path, each within its own test.
struct BadAsset {
    const char* name;
    const char* kind;
    const char* path;  // under assets/, without .json
    const char* text;
    std::vector<std::string> expected;  // fragments of the one error line
};

// The temporary-folder fixture is already a gtest fixture, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class BadAssetTest : public test::TempAssetsTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssetTest, LogsOneErrorNamingTheFileAndField) {
    const BadAsset& c = GetParam();
    // The file gets the extension, while the load below goes without it.
    Write(std::string(c.path) + ".json", c.text);
    EXPECT_EQ(Resources::LoadKind(c.kind, c.path), nullptr);
    const auto errors = h.log().Texts(LogLevel::Error);
    // Exactly one line: a fault deep inside a file must not be reported again by the levels around
    // it. The assertion also protects errors[0], and the condition in the message avoids back() on
    // an empty list.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
    EXPECT_NE(errors[0].find(File(std::string(c.path) + ".json")), std::string::npos) << errors[0];
    // Only fragments are compared, so the rest of the wording may change freely.
    for (const std::string& part : c.expected)
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
}

// Fields are named by their path from the root with indices from zero, as in shapes[0].radius. The
// border row fails because 6 + 6 exceeds the width of 8. In KeysOutOfOrder the second key has time
// 0 after time 1, so keys[1] is blamed and not keys[0]. The scale row gives one number where three
// are needed. Misspelt settings must be errors too, or a typing mistake would silently leave a
// default in force.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAssetTest,
    ::testing::Values(
        BadAsset{"SpriteRadiusNotANumber",
                 "sprite",
                 "sprites/bad",
                 R"({"width": 8, "height": 8, "shapes": [{"type": "circle", "radius": "big"}]})",
                 {"field \"shapes[0].radius\"", "expected a number"}},
        BadAsset{"UnknownShape",
                 "sprite",
                 "sprites/bad",
                 R"({"width": 8, "height": 8, "shapes": [{"type": "blob"}]})",
                 {"field \"shapes[0].type\"", "unknown shape \"blob\""}},
        BadAsset{"BorderTooWide",
                 "sprite",
                 "sprites/bad",
                 R"({"width": 8, "height": 8, "border": [6, 0, 6, 0]})",
                 {"field \"border\""}},
        BadAsset{"MisspeltMaterialSetting",
                 "material",
                 "materials/bad",
                 R"({"colour": "#FF0000"})",
                 {"field \"colour\"", "unknown setting"}},
        BadAsset{"BadBlendMode",
                 "material",
                 "materials/bad",
                 R"({"blendMode": "Glow"})",
                 {"field \"blendMode\"", "\"Transparent\""}},
        BadAsset{"BadColour",
                 "material",
                 "materials/bad",
                 R"({"color": "#12"})",
                 {"field \"color\"", "#RRGGBB"}},
        BadAsset{"NotJson", "material", "materials/bad", R"({"color": )", {"not valid JSON"}},
        BadAsset{"UnknownPrimitive",
                 "mesh",
                 "meshes/bad",
                 R"({"parts": [{"primitive": "torus"}]})",
                 {"field \"parts[0].primitive\"", "unknown primitive \"torus\""}},
        BadAsset{"MeshWithoutParts",
                 "mesh",
                 "meshes/bad",
                 R"({"name": "x"})",
                 {"field \"parts\"", "missing"}},
        BadAsset{
            "KeysOutOfOrder",
            "animation",
            "animations/bad",
            R"({"tracks": [{"property": "localPosition", "keys": [[1, [0,0,0]], [0, [0,1,0]]]}]})",
            {"field \"tracks[0].keys[1]\"", "increasing time"}},
        BadAsset{"WrongValueCount",
                 "animation",
                 "animations/bad",
                 R"({"tracks": [{"property": "localScale", "keys": [[0, 1]]}]})",
                 {"field \"tracks[0].keys[0]\"", "expected 3 value(s)"}},
        BadAsset{"MisspeltTrackSetting",
                 "animation",
                 "animations/bad",
                 R"({"tracks": [{"property": "color", "key": [[0, "#FFFFFF"]]}]})",
                 {"field \"tracks[0].key\"", "unknown setting"}},
        BadAsset{"TransitionToNowhere",
                 "animator",
                 "animations/bad",
                 R"({"states": [{"name": "a", "clip": {"length": 1}}],
                     "transitions": [{"from": "a", "to": "b", "trigger": "t"}]})",
                 {"field \"transitions[0].to\"", "no state \"b\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderAssetsTest, MissingAssetsAreReportedOncePerPath) {
    EXPECT_EQ(Resources::LoadKind("material", "materials/none"), nullptr);
    // The second request fails as well but stays silent, so code that asks every frame doesn't
    // flood the log.
    EXPECT_EQ(Resources::LoadKind("material", "materials/none"), nullptr);
    const auto errors = h.log().Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no material asset \"materials/none\""), std::string::npos);
    // Names under primitive/ describe a shape and its segment count without a file. Two segments
    // enclose no volume, so the name is refused. Contains is used because the log already holds
    // the earlier error.
    EXPECT_EQ(Resources::LoadKind("mesh", "primitive/cylinder2"), nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "unknown primitive \"cylinder2\""));
}

TEST_F(RenderAssetsTest, ACompositeThatContainsItselfFailsInsteadOfLooping) {
    // The loop runs through a second file, a to b and back to a, so checking a file only against
    // its direct parts would miss it.
    Write("meshes/a.json", R"({"parts": [{"mesh": "meshes/b"}]})");
    Write("meshes/b.json", R"({"parts": [{"primitive": "box"}, {"mesh": "meshes/a"}]})");
    // The whole composite fails, even though b also has a valid box.
    EXPECT_EQ(Resources::LoadKind("mesh", "meshes/a"), nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "\"meshes/a\" contains itself"));
}

TEST_F(RenderAssetsTest, CompositeMeshPlacesRepeatsAndColoursItsParts) {
    // The box is placed one unit ahead and repeated with a further 90 degree turn about the centre
    // each time, giving 0, 90, 180 and 270 degrees. The cylinder asks for a submesh of its own and
    // sets no colour.
    Write("meshes/wheel.json", R"({"parts": [
        {"primitive": "box", "size": [0.2, 0.2, 0.2], "position": [0, 0, 1],
         "repeat": {"count": 4, "rotation": [0, 90, 0]}, "color": "#FF0000"},
        {"primitive": "cylinder", "segments": 6, "submesh": true}]})");
    auto mesh = Resources::Load<Mesh>("wheel");
    ASSERT_TRUE(mesh);
    // The short name and the full path must lead to the same object, not to two equal copies.
    EXPECT_EQ(mesh, Resources::Load<Mesh>("meshes/wheel"));
    EXPECT_EQ(mesh->name, "wheel");
    EXPECT_EQ(mesh->subMeshCount(), 2);
    // Four boxes of 36 indices, 144 in all; the cylinder's belong to the second submesh.
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 4 * 36);
    // The four boxes sit in front, right, behind and left of the centre.
    EXPECT_NEAR(mesh->bounds.max().x, 1.1f, 1e-4f);
    // A box centre at distance 1 plus half its size of 0.2 reaches 1.1, farther out than the
    // cylinder.
    EXPECT_NEAR(mesh->bounds.min().z, -1.1f, 1e-4f);
    EXPECT_EQ(mesh->colors.front(), Color::Red());
    // The red of the first part doesn't carry over; a part without a colour is white.
    EXPECT_EQ(mesh->colors.back(), Color::White());
    // Five sides of two triangles, plus two five-cornered caps of three each, make 16.
    EXPECT_EQ(Resources::Load<Mesh>("primitive/prism5")->triangleCount(), 5 * 2 + 2 * 3);
}

TEST_F(RenderAssetsTest, MaterialFileSetsColourBlendKeywordsAndTexture) {
    // Written before the material is loaded, because the material refers to it by path.
    Write("sprites/soft.json", R"({"width": 4, "height": 4})");
    Write("materials/glow.json", R"({
        "color": [1, 0.5, 0, 0.5], "blendMode": "Fade", "texture": "sprites/soft",
        "keywords": ["_EMISSION"], "floats": {"_Glossiness": 0.25},
        "colors": {"_EmissionColor": "#FFFFFF"}})");
    auto m = Resources::Load<Material>("materials/glow");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "glow");
    EXPECT_EQ(m->color, Color(1, 0.5f, 0, 0.5f));
    EXPECT_TRUE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
    // The file's own keyword has to survive next to the one that the blend mode switches on.
    EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m->GetInt("_DstBlend"), 10);
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetColor("_EmissionColor"), Color::White());
    // Derives the state from the material's stored settings, which shows that the mode in the file
    // reached them. A faded surface doesn't write depth, so it can't hide what is drawn behind it
    // later.
    const BlendState b = ReadBlendState(*m);
    EXPECT_TRUE(b.transparent());
    EXPECT_FALSE(b.zWrite);
    // Compares pointers: the material must share the cached texture and not load its own.
    // LoadKind's result carries no specific type, hence the cast.
    EXPECT_EQ(m->mainTexture,
              std::static_pointer_cast<Texture2D>(Resources::LoadKind("texture", "sprites/soft")));
}

TEST_F(RenderAssetsTest, RenderTexturesByNameAreOneObjectForBothKinds) {
    // The size is read from the path itself; no file has been written at this point.
    auto rt = Resources::Load<RenderTexture>("rendertexture/preview/512x256");
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width, 512);
    EXPECT_EQ(rt->height, 256);
    auto asTexture = std::static_pointer_cast<Texture2D>(
        Resources::LoadKind("texture", "rendertexture/preview/512x256"));
    // Asking for a plain texture must give the same object, so that what is rendered into it shows
    // up wherever it is used as a texture. Both sides are converted to Texture2D pointers before
    // the addresses are compared.
    EXPECT_EQ(asTexture.get(), static_cast<Texture2D*>(rt.get()));
    // A render texture can also come from a file, which can set a depth as well as a size.
    Write("rendertexture/shop.json", R"({"width": 300, "height": 400, "depth": 16})");
    auto shop = Resources::Load<RenderTexture>("rendertexture/shop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->depth, 16);
}

TEST_F(RenderAssetsTest, ClipFileReadsTracksEventsAndLength) {
    // The file mixes the accepted forms on purpose: keys as pairs and as objects, colours as
    // numbers and as hex text. It gives no length and lists the later event first.
    Write("animations/blink.json", R"({"loop": true, "tracks": [
        {"path": "eye", "property": "color", "interpolation": "step",
         "keys": [[0, [1, 0, 0]], {"time": 0.4, "value": "#00FF0080"}]},
        {"path": "eye", "property": "active", "keys": [[0, true], [0.2, false]]}],
        "events": [{"time": 0.6, "function": "Blink", "int": 2}, {"time": 0.1, "function": "Open"}]})");
    auto clip = Resources::Load<AnimationClip>("animations/blink");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "blink");
    EXPECT_TRUE(clip->loop);
    // The last key is at 0.4 s, but an event follows at 0.6 s, and the clip must last long enough
    // to reach it.
    EXPECT_FLOAT_EQ(clip->length, 0.6f) << "the last key or event";
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].target, TrackTarget::Property);
    // At 0.3 s the key at 0.4 s hasn't come yet, so step interpolation still gives the first
    // colour. That colour has three numbers, and its alpha defaults to 1.
    EXPECT_EQ(clip->tracks[0].curve.Evaluate(0.3f), Vec4(1, 0, 0, 1)) << "held, and opaque";
    // Past the last key its value is held. The hex alpha 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(clip->tracks[0].curve.Evaluate(0.5f).w, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(clip->tracks[1].target, TrackTarget::Active);
    // The file names no interpolation for this track; on and off have nothing in between, so it
    // becomes a step.
    EXPECT_EQ(clip->tracks[1].curve.interpolation, Interpolation::Step);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].function, "Open") << "events are kept in time order";
    EXPECT_EQ(clip->events[1].intParameter, 2);
}

// Every starter asset of the game parses without a complaint.
TEST(StarterAssetsTest, EveryRenderAssetFileLoads) {
    // No temporary-folder fixture here, since the real files are read. The harness, the assets
    // path and the loaders are therefore set up by hand, all before the first load.
    test::Harness h;
    // Needs a name: an unnamed temporary would be destroyed at the end of the statement.
    const test::ScopedAssetsPath assets(GAPSHOT_SOURCE_DIR "/assets");
    InstallRenderAssetLoaders();
    namespace fs = std::filesystem;
    int files = 0;
    // The animations folder holds two kinds of asset, so its kind is left empty and decided file
    // by file.
    for (const auto& [folder, kind] :
         {std::pair{"materials", "material"}, std::pair{"sprites", "sprite"},
          std::pair{"meshes", "mesh"}, std::pair{"animations", ""}}) {
        // Looks only at files directly in the folder, not in subfolders, and throws if the folder
        // doesn't exist.
        for (const auto& e :
             fs::directory_iterator(fs::path(GAPSHOT_SOURCE_DIR "/assets") / folder)) {
            if (e.path().extension() != ".json") continue;
            // Resources takes paths relative to the assets folder and without the extension.
            const std::string path = std::string(folder) + "/" + e.path().stem().string();
            std::string k = kind;
            if (k.empty()) {
                // Controllers list states; clips do not.
                const auto text = Resources::LoadText(path);
                // A file that can't be read counts as a clip here, so the load below is what
                // reports it.
                k = text && text->find("\"states\"") != std::string::npos ? "animator"
                                                                          : "animation";
            }
            EXPECT_TRUE(Resources::LoadKind(k, path)) << path;
            ++files;
        }
    }
    // Guards against a pass that checked next to nothing, for instance with empty folders.
    EXPECT_GT(files, 10);
    // Catches problems that were logged although an object was returned. The message is evaluated
    // only on failure, when the list has a first entry.
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty()) << h.log().Texts(LogLevel::Error).front();
}

}  // namespace
