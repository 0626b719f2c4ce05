/*
 * Checks that the framework's components can be created by name and that their settings can be
 * read from JSON, both through the type registry. Registration runs before each test, and the
 * tests then look up type entries and use their factories and field readers without any scene or
 * game object.
 */
#include "game/framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "game/framework/Behaviour.h"
#include "game/framework/DynamicResolution.h"
#include "game/framework/EventTriggerListener.h"
#include "game/framework/FPSCounter.h"
#include "game/framework/GameEntry.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/TranslateText.h"

namespace {

class FrameworkTypesTest : public engine::test::EngineTest {
  protected:
    void SetUp() override { RegisterFrameworkTypes(); }
};

// True when three things hold: the name has an entry with a factory, the factory's product is a T,
// and looking up T by its C++ type leads to the very same entry. The last part catches a type
// registered under a wrong name.
template <class T>
bool Creates(const std::string& name) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
    if (!info || !info->create) return false;
    const std::unique_ptr<engine::Component> c = info->create();
    return dynamic_cast<T*>(c.get()) != nullptr && engine::TypeRegistry::Find(typeid(T)) == info;
}

TEST_F(FrameworkTypesTest, EveryComponentIsKnownByItsName) {
    // The registered names leave out the C++ namespace.
    EXPECT_TRUE(Creates<Quorl_Framework::GameEntry>("GameEntry"));
    EXPECT_TRUE(Creates<Quorl_Framework::Behaviour>("Behaviour"));
    EXPECT_TRUE(Creates<DynamicResolution>("DynamicResolution"));
    EXPECT_TRUE(Creates<FPSCounter>("FPSCounter"));
    EXPECT_TRUE(Creates<Script::Utils::EventTriggerListener>("EventTriggerListener"));
    EXPECT_TRUE(Creates<Quorl_Framework::LanguageMgr>("LanguageMgr"));
    EXPECT_TRUE(Creates<Quorl_Framework::TranslateText>("TranslateText"));
}

TEST_F(FrameworkTypesTest, TranslateKeysAreReadFromScenes) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find("TranslateText");
    ASSERT_NE(info, nullptr);
    // Stops the test here if the field is unknown, since its reader is called through this pointer
    // below.
    ASSERT_NE(info->FindField("translateKey"), nullptr);
    Quorl_Framework::TranslateText t;
    engine::FieldContext ctx;
    info->FindField("translateKey")->read(t, engine::Json("tips"), ctx);
    EXPECT_EQ(t.translateKey, "tips");
}

TEST_F(FrameworkTypesTest, DynamicResolutionSettingsAreReadFromScenes) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find("DynamicResolution");
    ASSERT_NE(info, nullptr);
    DynamicResolution d;
    engine::FieldContext ctx;
    // The number 2.0 has an exact float form, so it can be compared with plain equality.
    info->FindField("showTime")->read(d, engine::Json(2.0), ctx);
    info->FindField("lowestFps")->read(d, engine::Json(30), ctx);
    info->FindField("resolutionWidthList")->read(d, engine::Json::array({800, 600}), ctx);
    EXPECT_EQ(d.showTime, 2.0f);
    EXPECT_EQ(d.lowestFps, 30);
    // The read values replace the widths the component starts with instead of being added to them.
    EXPECT_EQ(d.resolutionWidthList, (std::vector<int>{800, 600}));
}

}  // namespace
