/*
 * Checks that form fields are encoded in the order added, duplicates and empty values included.
 */
#include "engine/net/WebForm.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

TEST(WebFormTest, FieldsKeepTheirOrderAndAreEscaped) {
    WebForm f;
    f.AddField("zeta", "1");
    f.AddField("alpha", "a b&c=d");
    f.AddField("empty", "");
    // Text that already looks escaped is escaped again: its % becomes %25, so the receiver decodes
    // exactly what was added.
    f.AddField("code", "q%2bE/=");
    f.AddField("zeta", "again");
    EXPECT_EQ(f.Encoded(), "zeta=1&alpha=a%20b%26c%3Dd&empty=&code=q%252bE%2F%3D&zeta=again");
}

TEST(WebFormTest, EscapingKeepsOnlyUnreservedCharacters) {
    // The NUL case passes its length, since a plain literal would end there.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"+", "%2B"},
        {"\xc3\xa9", "%C3%A9"},  // é as UTF-8
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormEscape(in), out);
}

}  // namespace
}  // namespace engine::net
