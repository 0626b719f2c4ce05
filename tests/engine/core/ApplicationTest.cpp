/*
 * Checks which environment variable names the locale and that a reset clears the one in use. The
 * fixture empties the three variables before the test and restores them afterwards, so the result
 * does not depend on the machine's own settings.
 */
#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Sets the locale variables for one test and puts back what the process had.
class LocaleEnvironment : public ::testing::Test {
  protected:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // Copied into a string because the pointer from getenv may not survive the unsetenv
            // below. An unset variable is kept as no value, distinct from one set to empty, so
            // TearDown can remove the first and restore the second.
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    std::optional<std::string> saved_[3];
};

TEST_F(LocaleEnvironment, TheFirstSetOfLcAllLcMessagesAndLangNamesTheLocale) {
    EXPECT_EQ(Application::EnvironmentLocale(), "");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Application::EnvironmentLocale(), "de_DE.UTF-8");
    setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Application::EnvironmentLocale(), "zh_CN.UTF-8");
    setenv("LC_ALL", "", 1);  // set but empty: skipped, as the C library does
    EXPECT_EQ(Application::EnvironmentLocale(), "zh_CN.UTF-8");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(Application::EnvironmentLocale(), "C");

    Application::setSystemLocale(Application::EnvironmentLocale());
    EXPECT_EQ(Application::systemLocale(), "C");
    ResetAll();
    EXPECT_EQ(Application::systemLocale(), "");
}

}  // namespace
}  // namespace engine
