#include "game/framework/LanguageMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/framework/LanguageData.h"

using Quorl_Framework::LanguageData;
using Quorl_Framework::LanguageMgr;
using Quorl_Framework::LanguageType;

namespace {

constexpr const char* kTable = R"({"datas": [
    {"id": "greeting", "zh_cn": "你好", "en": "Hello"},
    {"id": "only_zh", "zh_cn": "中文", "en": ""},
    {"id": "only_en", "en": "English"},
    {"id": "greeting", "zh_cn": "重复", "en": "Duplicate"}
]})";

class LanguageMgrTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LanguageData::Instance().SetData(kTable, error)) << error;
        mgr = engine::GameObject::Create("Entry")->AddComponent<LanguageMgr>();
    }
    LanguageMgr* mgr = nullptr;
};

struct LookupCase {
    LanguageType language;
    const char* key;
    const char* expected;
};

TEST_F(LanguageMgrTest, LooksUpTheCurrentLanguageAndFallsBackToTheKey) {
    const LookupCase cases[] = {
        {LanguageType::EN, "greeting", "Hello"},  // the first of two equal ids
        {LanguageType::ZH_CN, "greeting", "你好"},
        {LanguageType::EN, "tips", "tips"},  // missing: the key itself
        {LanguageType::ZH_CN, "tips", "tips"},
        {LanguageType::EN, "only_zh", ""},     // empty text, never the other language
        {LanguageType::ZH_CN, "only_en", ""},  // absent field reads as empty
        {LanguageType::EN, "", ""},
        {static_cast<LanguageType>(7), "greeting", "greeting"},
    };
    for (const auto& c : cases) {
        mgr->currentLanguage = c.language;
        EXPECT_EQ(LanguageMgr::GetText(c.key), c.expected)
            << "key \"" << c.key << "\", language " << static_cast<int>(c.language);
    }
}

TEST_F(LanguageMgrTest, RunsInEnglishAndRegistersAtCreation) {
    EXPECT_EQ(LanguageMgr::Instance(), mgr);
    EXPECT_EQ(mgr->currentLanguage, LanguageType::EN);
    EXPECT_EQ(LanguageMgr::CurrentLanguage(), LanguageType::EN);
    EXPECT_EQ(mgr->languageTypeName.at(LanguageType::EN), "en");
    EXPECT_EQ(mgr->languageTypeName.at(LanguageType::ZH_CN), "zh_cn");
}

TEST_F(LanguageMgrTest, ADestroyedManagerLeavesEnglishLookups) {
    mgr->currentLanguage = LanguageType::ZH_CN;
    engine::Destroy(mgr->gameObject());
    h.Step();
    EXPECT_EQ(LanguageMgr::Instance(), nullptr);
    EXPECT_EQ(LanguageMgr::GetText("greeting"), "Hello");
}

}  // namespace
