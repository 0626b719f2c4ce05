/*
 * Checks how a locale name maps to a language and how a saved choice is weighed against it. The
 * first test feeds locale strings to a lookup that depends only on its argument. The second is one
 * sequence of locale changes and saves, so its steps must stay in order.
 */
#include "game/framework/LanguageChoice.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Harness.h"

using Quorl_Framework::LanguageChoice;
using Quorl_Framework::LanguageType;

namespace {

// The part before '_' or '-' decides, whatever its case: "ZH_cn.utf8@pinyin" is Chinese, while
// "zhx_CN" and "z" show that neither a longer nor a shorter word may match.
TEST(LanguageChoice, ALocaleOfTheChineseLanguageChoosesChineseAndAnythingElseEnglish) {
    const struct {
        const char* locale;
        LanguageType expected;
    } cases[] = {
        {"zh_CN.UTF-8", LanguageType::ZH_CN},
        {"zh_CN", LanguageType::ZH_CN},
        {"zh", LanguageType::ZH_CN},
        {"zh_TW.Big5", LanguageType::ZH_CN},
        {"zh-Hans", LanguageType::ZH_CN},
        {"ZH_cn.utf8@pinyin", LanguageType::ZH_CN},
        {"en_US.UTF-8", LanguageType::EN},
        {"de_DE", LanguageType::EN},
        {"C", LanguageType::EN},
        {"C.UTF-8", LanguageType::EN},
        {"POSIX", LanguageType::EN},
        {"", LanguageType::EN},
        {"zhx_CN", LanguageType::EN},
        {"z", LanguageType::EN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageChoice::OfLocale(c.locale), c.expected) << '"' << c.locale << '"';
}

class LanguageChoiceTest : public engine::test::EngineTest {};

TEST_F(LanguageChoiceTest, TheSavedChoiceWinsOverTheSystemAndAnUnknownOneIsIgnored) {
    EXPECT_EQ(LanguageChoice::Current(), LanguageType::EN);  // no locale, nothing saved
    engine::Application::setSystemLocale("zh_CN.UTF-8");
    EXPECT_EQ(LanguageChoice::Saved(), std::nullopt);
    EXPECT_EQ(LanguageChoice::Current(), LanguageType::ZH_CN);

    LanguageChoice::Save(LanguageType::EN);
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "en");
    EXPECT_EQ(LanguageChoice::Current(), LanguageType::EN);
    LanguageChoice::Save(LanguageType::ZH_CN);
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "zh_cn");

    // An unknown code falls through to the locale, here en_GB and so English. The log must hold
    // exactly this one warning, so the earlier reads, with nothing or a known code saved, have to
    // stay silent.
    engine::Application::setSystemLocale("en_GB");
    engine::PlayerPrefs::SetString("language", "fr");
    EXPECT_EQ(LanguageChoice::Current(), LanguageType::EN);
    EXPECT_EQ(
        h.log().Texts(engine::LogLevel::Warning),
        std::vector<std::string>{"The saved language \"fr\" is unknown; the system's is used"});
}

}  // namespace
