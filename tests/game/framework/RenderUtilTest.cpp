/*
 * Checks that choosing a rendering mode sets a material's blend factors, depth writing, shader
 * keywords and render queue together. Each case starts from a material filled with values no mode
 * uses, so a property the call forgets to set shows up as 99 or 1234. A value that is not a mode
 * must leave all of that untouched.
 */
#include "game/framework/RenderUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/testing/Harness.h"

using engine::Material;
using Script::Utils::RenderUtil;
using Mode = RenderUtil::RenderingMode;

namespace {

const char* const kKeywords[] = {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"};

// With keywordsOn the material carries all three mode keywords at once, so a mode has to switch
// off the ones it does not use as well as switch on its own.
Material Dirty(bool keywordsOn) {
    Material m("probe");
    m.SetInt("_SrcBlend", 99);
    m.SetInt("_DstBlend", 99);
    m.SetInt("_ZWrite", 99);
    for (const char* k : kKeywords)
        if (keywordsOn) m.EnableKeyword(k);
    m.EnableKeyword("_EMISSION");  // not ours: stays as it is
    m.renderQueue = 1234;
    return m;
}

class RenderUtilTest : public engine::test::EngineTest {};

TEST_F(RenderUtilTest, EachModeSetsBlendDepthKeywordsAndQueue) {
    struct Case {
        Mode mode;
        int src, dst, zWrite;
        std::set<std::string> keywords;
        int queue;
    };
    const std::vector<Case> cases = {
        {Mode::Opaque, 1, 0, 1, {}, -1},
        {Mode::Cutout, 1, 0, 1, {"_ALPHATEST_ON"}, 2450},
        {Mode::Fade, 5, 10, 0, {"_ALPHABLEND_ON"}, 3000},
        {Mode::Transparent, 1, 10, 0, {"_ALPHAPREMULTIPLY_ON"}, 3000},
    };
    for (const auto& c : cases) {
        for (bool keywordsOn : {false, true}) {
            // The trace number holds the mode in its tens and the keyword state in its last digit.
            SCOPED_TRACE(static_cast<int>(c.mode) * 10 + keywordsOn);
            Material m = Dirty(keywordsOn);
            RenderUtil::SetMaterialRenderingMode(m, c.mode);
            EXPECT_EQ(m.GetInt("_SrcBlend"), c.src);
            EXPECT_EQ(m.GetInt("_DstBlend"), c.dst);
            EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite);
            std::set<std::string> expected = c.keywords;
            // The whole keyword set is compared, so the unrelated keyword must be expected too; a
            // call that cleared every keyword would fail here.
            expected.insert("_EMISSION");
            EXPECT_EQ(m.keywords(), expected);
            EXPECT_EQ(m.renderQueue, c.queue);
        }
    }
}

// The values 4 and -1 lie just past either end of the four modes. The keywords are compared with a
// second Dirty(true) material, which has all three mode keywords and _EMISSION.
TEST_F(RenderUtilTest, ValueOutsideTheModesChangesNothing) {
    for (int value : {4, -1}) {
        Material m = Dirty(true);
        RenderUtil::SetMaterialRenderingMode(m, static_cast<Mode>(value));
        EXPECT_EQ(m.GetInt("_SrcBlend"), 99);
        EXPECT_EQ(m.GetInt("_DstBlend"), 99);
        EXPECT_EQ(m.GetInt("_ZWrite"), 99);
        EXPECT_EQ(m.keywords(), Dirty(true).keywords());
        EXPECT_EQ(m.renderQueue, 1234);
    }
}

}  // namespace
