/*
 * Drives the language manager against a small table: lookups by key, the language it starts in,
 * and what a change of language does to texts already on screen. Each test gets the table through
 * the shared LanguageData instance and a fresh manager component. Lookups go through static calls
 * that use the current manager's language and still work after it is destroyed. A change runs from
 * SetLanguage to the saved preference, the translated labels and the registered callbacks, all
 * before the call returns.
 */
#include "game/framework/LanguageMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/LanguageData.h"
#include "game/framework/TranslateText.h"

using Quorl_Framework::LanguageData;
using Quorl_Framework::LanguageMgr;
using Quorl_Framework::LanguageType;
using Quorl_Framework::TranslateText;

namespace {

// Each row is there for one edge: "only_zh" has an empty English text, "only_en" lacks the Chinese
// field altogether, and the second "greeting" must lose to the first.
constexpr const char* kTable = R"({"datas": [
    {"id": "greeting", "zh_cn": "你好", "en": "Hello"},
    {"id": "only_zh", "zh_cn": "中文", "en": ""},
    {"id": "only_en", "en": "English"},
    {"id": "greeting", "zh_cn": "重复", "en": "Duplicate"}
]})";

class LanguageMgrTest : public engine::test::EngineTest {
  protected:
    // The assertion stops a test whose table was refused, so that its lookups do not fail later
    // for an unrelated reason.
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

// A missing row and an empty text are different results: "tips" has no row and comes back as the
// key, while "only_zh" in English has a row and comes back empty. A language value outside the
// enum is treated like a missing row.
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

// The manager is left in Chinese before it goes, so "Hello" proves that the lookup returns to
// English rather than remembering the last language.
TEST_F(LanguageMgrTest, ADestroyedManagerLeavesEnglishLookups) {
    mgr->currentLanguage = LanguageType::ZH_CN;
    engine::Destroy(mgr->gameObject());
    h.Step();
    EXPECT_EQ(LanguageMgr::Instance(), nullptr);
    EXPECT_EQ(LanguageMgr::GetText("greeting"), "Hello");
}

// Nothing is saved at first, so E2 takes Chinese from the locale. The locale is still Chinese when
// E3 is made, so only the saved "en" can explain its English.
TEST_F(LanguageMgrTest, StartsInTheSavedChoiceElseInTheSystemsLanguage) {
    engine::Application::setSystemLocale("zh_CN.UTF-8");
    EXPECT_EQ(engine::GameObject::Create("E2")->AddComponent<LanguageMgr>()->currentLanguage,
              LanguageType::ZH_CN);
    engine::PlayerPrefs::SetString("language", "en");
    EXPECT_EQ(engine::GameObject::Create("E3")->AddComponent<LanguageMgr>()->currentLanguage,
              LanguageType::EN);
}

TEST_F(LanguageMgrTest, ChangingTheLanguageSavesItAndRedrawsEveryTextAtOnce) {
    auto label = [](const char* name, bool active) {
        // The object starts inactive so that translateKey is in place before SetActive can wake
        // the component.
        engine::GameObject* go = engine::GameObject::CreateWith(
            name, nullptr, std::make_unique<engine::RectTransform>(), false);
        auto* text = go->AddComponent<engine::Text>();
        go->AddComponent<TranslateText>()->translateKey = "greeting";
        go->SetActive(active);
        return text;
    };
    engine::Text* shown = label("shown", true);
    engine::Text* hidden = label("hidden", false);  // in a panel not opened yet: not woken
    engine::Text* fromCode = label("fromCode", true);
    int redraws = 0, goneRedraws = 0;
    LanguageMgr::OnLanguageChanged(fromCode->gameObject(), [&] {
        ++redraws;
        fromCode->text = LanguageMgr::GetText("greeting") + "!";
    });
    // This owner is destroyed before any change of language; its callback must then be dropped,
    // which goneRedraws staying at 0 confirms.
    engine::GameObject* gone = engine::GameObject::Create("gone");
    LanguageMgr::OnLanguageChanged(gone, [&] { ++goneRedraws; });
    engine::Destroy(gone);
    h.Step();
    ASSERT_EQ(shown->text, "Hello");

    // No h.Step() follows this call, so the checks below prove that labels and callbacks are
    // updated inside SetLanguage and not on the next frame.
    LanguageMgr::SetLanguage(LanguageType::ZH_CN);
    EXPECT_EQ(mgr->currentLanguage, LanguageType::ZH_CN);
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "zh_cn");
    EXPECT_EQ(shown->text, "你好");
    EXPECT_EQ(fromCode->text, "你好!");
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(goneRedraws, 0);
    // The label slept through the change, so it has to read the current language when it wakes.
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(hidden->text, "你好");

    LanguageMgr::SetLanguage(LanguageType::ZH_CN);  // no change: nothing redraws
    EXPECT_EQ(redraws, 1);
    // A label destroyed between two changes must not disturb the next one: the remaining label and
    // the callback are still reached, and redraws goes from 1 to 2.
    engine::Destroy(shown->gameObject());
    h.Step();
    LanguageMgr::SetLanguage(LanguageType::EN);
    EXPECT_EQ(hidden->text, "Hello");
    EXPECT_EQ(redraws, 2);
    LanguageMgr::SetLanguage(static_cast<LanguageType>(7));  // not a language: ignored
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "en");
}

}  // namespace
