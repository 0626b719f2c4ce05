/*
 * Checks that MD5 gives the same lower-case hex digest whether the data is hashed at once, in
 * pieces or from a file, and that the digest format check is strict.
 */
#include "engine/net/Md5.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/Harness.h"

namespace engine::net {
namespace {

// The 80-digit case is longer than MD5's 64-byte block, so it also covers carrying state from one
// block to the next.
TEST(Md5Test, DigestsMatchTheReferenceVectors) {
    // RFC 1321, appendix A.5.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Md5Hex(text), digest) << text;
}

TEST(Md5Test, StreamedAndFileDigestsEqualTheWholeDigest) {
    test::Harness h;
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + 3);
    const std::string path = h.dataFolder() + "/blob.bin";
    std::ofstream(path, std::ios::binary) << big;

    Md5Stream s;
    // Pieces of 4097 bytes are no multiple of 64, so the cuts fall at changing places inside a
    // block. The 49th and last piece holds the remaining 3344 bytes.
    for (size_t at = 0; at < big.size(); at += 4097)
        s.Update(big.data() + at, std::min<size_t>(4097, big.size() - at));
    const std::string whole = Md5Hex(big);
    EXPECT_EQ(s.HexDigest(), whole);
    EXPECT_EQ(Md5FileHex(path), whole);
    // A missing file gives no digest at all, so it cannot be mistaken for an empty file.
    EXPECT_EQ(Md5FileHex(h.dataFolder() + "/missing.bin"), std::nullopt);
}

TEST(Md5Test, OnlyThirtyTwoLowerCaseHexCharactersAreADigest) {
    const std::pair<const char*, bool> cases[] = {
        {"900150983cd24fb0d6963f7d28e17f72", true},
        {"900150983CD24FB0D6963F7D28E17F72", false},   // upper case
        {"900150983cd24fb0d6963f7d28e17f7", false},    // 31
        {"900150983cd24fb0d6963f7d28e17f720", false},  // 33
        {"../../../../../../../../etc/passwd", false},
        {"900150983cd24fb0d6963f7d28e17f/2", false},
        {"", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(IsMd5Hex(text), ok) << text;
}

}  // namespace
}  // namespace engine::net
