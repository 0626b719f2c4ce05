/*
 * Checks a text cipher and a URL coding from the outside, first against a fixed vector, then
 * against the openssl command line. The helper puts the plain text in a temporary file, pipes it
 * through openssl and hands back the Base64 text, so both sides can be compared as strings.
 * Unusable keys, damaged cipher text and broken escapes are checked for the value that stands in
 * for a result.
 */
#include "game/publisher/EncryptUtil.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace a {
namespace {

const std::string kKey = "k%m!r*t+";

// The openssl command line's Base64 DES-ECB/PKCS#7 of `plain`, or nothing when it cannot run.
std::optional<std::string> OpensslDes(const std::string& plain, const std::string& key) {
    // mkstemp overwrites the six X's in place, so this has to be a writable array; afterwards it
    // holds the real path that the command and the removal use.
    char name[] = "/tmp/gapshot-des-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return std::nullopt;
    close(fd);
    std::ofstream(name, std::ios::binary) << plain;
    std::string hexKey;
    // The -K option takes hex digits. Going through unsigned char keeps a byte such as 0xe9 as
    // "e9", where a signed char would turn negative.
    for (unsigned char c : key)
        hexKey += fmt::format("{:02x}", c);
    const std::string cmd = fmt::format(
        "openssl enc -des-ecb -provider legacy -provider default -nosalt -K {} -in {} "
        "2>/dev/null | openssl base64 -A 2>/dev/null",
        hexKey, name);
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), &pclose);
    std::string out;
    char buf[256];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p.get())) > 0)
        out.append(buf, n);
    // Closing the pipe waits for the command to end, so the input file is removed only after
    // openssl is done with it.
    p.reset();
    std::remove(name);
    // PKCS#7 pads even an empty text to one block, so no output at all means the command failed.
    if (out.empty()) return std::nullopt;
    return out;
}

TEST(EncryptUtilTest, CipherMatchesTheKnownVectorAndTheOpensslCommandLine) {
    // Stands before the probe so that the vector is checked even where the rest is skipped.
    EXPECT_EQ(EncryptUtil::DesEncrypt("hello", kKey), "qEWMep4/uW4=");
    const std::string cases[] = {
        "hello",
        "",
        "12345678",  // a whole block: a whole block of padding follows
        "clientId=abc&pid=7&versionCode=1&versionName=1.0.0&model=desktop&manufacturer=gapshot"
        "&os=linux&ccode=en_us&locale=en_us&packageName=com.gapshot.game",
        "caf\xc3\xa9 \xe5\x8f\x8d\xe9\xa6\x88",
    };
    auto probe = OpensslDes("hello", kKey);
    if (!probe) GTEST_SKIP() << "no openssl command line with the legacy provider";
    ASSERT_EQ(*probe, "qEWMep4/uW4=");
    for (const std::string& plain : cases) {
        const std::string mine = EncryptUtil::DesEncrypt(plain, kKey);
        EXPECT_EQ(mine, OpensslDes(plain, kKey)) << plain;
        EXPECT_EQ(EncryptUtil::DesDecrypt(mine, kKey), plain) << plain;
    }
}

TEST(EncryptUtilTest, AnUnusableKeyLeavesTheTextUnchangedAndTellsSo) {
    // The last key has the right length of eight bytes but is one of DES's weak keys, so a length
    // check alone would let it through.
    const std::string keys[] = {"short", "toolongkey", "", std::string(8, '\x01')};
    for (const std::string& key : keys) {
        EXPECT_EQ(EncryptUtil::DesEncrypt("secret", key), "secret") << key;
        EXPECT_EQ(EncryptUtil::TryDesEncrypt("secret", key), std::nullopt) << key;
    }
}

TEST(EncryptUtilTest, DecipheringRefusesDamagedInput) {
    const std::string good = EncryptUtil::DesEncrypt("hello", kKey);
    // The second text is valid Base64 but yields five bytes, which is no whole number of
    // eight-byte blocks.
    const std::string bads[] = {"not base64!", "qEWMep4=", "",
                                EncryptUtil::DesEncrypt("hello", "otherkey")};
    for (const std::string& bad : bads)
        EXPECT_EQ(EncryptUtil::DesDecrypt(bad, kKey), std::nullopt) << bad;
    EXPECT_EQ(EncryptUtil::DesDecrypt(good, "otherkey"), std::nullopt);
}

TEST(EncryptUtilTest, UrlEncodingEscapesReservedMarksInLowerCaseHex) {
    // Each pair is run in both directions. A space becomes "+", so a real plus has to become "%2b"
    // or decoding could not tell them apart.
    const std::pair<std::string, std::string> cases[] = {
        {"qEWMep4/uW4=", "qEWMep4%2fuW4%3d"},
        {"a+b", "a%2bb"},
        {"a b", "a+b"},
        {"-_.~*()", "-_.~*()"},
        {"@&;:<>=?\"'/\\!#%$,{}|^[]`",
         "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%24%2c%7b%7d"
         "%7c%5e%5b%5d%60"},
        {"\xc3\xa9\n", "%c3%a9%0a"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(EncryptUtil::UrlEncode(in), out) << in;
        EXPECT_EQ(EncryptUtil::UrlDecode(out), in) << out;
    }
    // Covers a percent sign with no digit, with one digit, and with characters that are not hex.
    for (const char* broken : {"%", "%2", "%zz", "ab%g1"})
        EXPECT_EQ(EncryptUtil::UrlDecode(broken), std::nullopt) << broken;
}

}  // namespace
}  // namespace a
