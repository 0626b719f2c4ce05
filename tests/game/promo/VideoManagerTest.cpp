/*
 * These tests follow trailers from the announcement in the rules to a playable file. The first
 * call of GetEnable starts the fetch of the rules, and the downloads follow once they have
 * arrived. A trailer's MD5 is both its file name in the Videos folder and the key that joins its
 * path, title, link and package. Built-in trailers are checked through a separate list,
 * VideoMessages.
 */
#include "game/promo/VideoManager.h"

#include "PromoFixture.h"

namespace promo_test {
namespace {

using GameCenter::VideoManager;

class VideoManagerTest : public PromoTest {};

TEST_F(VideoManagerTest, AnnouncedTrailersAreDownloadedUnderTheirKeyAndKeptByIt) {
    const std::string a = ClipBytes("stack_drop"), b = ClipBytes("sky_garden");
    SetRules(TilecastRules({Trailer("a.mp4", a, "Game A", "com.example.a"),
                            Trailer("b.mp4", b, "Game B", "com.example.b")}));
    // The rules have to be set before this call, because it is the one that starts their fetch.
    EXPECT_FALSE(VideoManager::GetEnable());  // the defaults, until the rules arrive
    WaitForRules();
    ASSERT_TRUE(VideoManager::GetEnable());
    ASSERT_TRUE(Pump([] { return VideoManager::VideoPath().size() == 2; }));

    const std::string keyA = engine::net::Md5Hex(a), keyB = engine::net::Md5Hex(b);
    EXPECT_EQ(*VideoManager::VideoPath().Find(keyA), (VideosFolder() / (keyA + ".mp4")).string());
    // Hashes the file on disk, so a truncated or mixed-up download would fail here even under the
    // right name.
    EXPECT_EQ(engine::net::Md5FileHex(*VideoManager::VideoPath().Find(keyB)), keyB);
    EXPECT_EQ(*VideoManager::titles().Find(keyA), "Game A");
    EXPECT_EQ(*VideoManager::links().Find(keyB), "market://details?id=com.example.b");
    EXPECT_EQ(*VideoManager::packages().Find(keyB), "com.example.b");

    // A refresh finds the files and fetches nothing again; a file no longer announced goes.
    std::ofstream(VideosFolder() / "0123456789abcdef0123456789abcdef.mp4") << "old trailer";
    // The planted file has a well-formed name of 32 hex digits, so it can only be removed for not
    // being announced.
    VideoManager::GetVideo();
    h.Step(5);
    EXPECT_EQ(served_->Gets("a.mp4"), 1);
    EXPECT_EQ(served_->Gets("b.mp4"), 1);
    EXPECT_EQ(VideoManager::VideoPath().size(), 2u);
    EXPECT_FALSE(fs::exists(VideosFolder() / "0123456789abcdef0123456789abcdef.mp4"));
}

// Announcements whose key cannot be a file name, or whose file is not what the key says: none
// is fetched into a name of its own choosing, and none becomes playable.
TEST_F(VideoManagerTest, AnnouncementsThatCannotNameAVerifiedFileAreDropped) {
    // Every announcement serves the same valid clip, so the key alone decides what happens to it.
    const std::string bytes = ClipBytes("stack_drop");
    const std::string md5 = engine::net::Md5Hex(bytes);
    std::string upper = md5;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    json videos = json::array();
    // The first key and the one with a slash are also 32 characters long (6 + 26 and 16 + 1 + 15),
    // so a check of length alone would let them through. The last key is well formed but is not
    // the clip's MD5, so it is fetched once and must then be rejected.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"climbs-out", "../../" + md5.substr(6)},
        {"upper-case", upper},
        {"too-short", md5.substr(1)},
        {"a-folder", md5.substr(0, 16) + "/" + md5.substr(17)},
        {"wrong-file", std::string(32, 'a')},
    };
    for (const auto& [name, key] : keys)
        videos.push_back(Trailer(name, bytes, name, "com.example.x", key));
    videos.push_back({{"video_url", server_->Url("/files/climbs-out")}, {"text_title", "no key"}});
    SetRules(TilecastRules(videos));
    VideoManager::GetEnable();
    WaitForRules();
    h.Step(30);
    ASSERT_TRUE(Pump([&] { return served_->Gets("wrong-file") == 1; }));
    // The request is counted when it arrives, before the answer is complete. These frames give the
    // download time to be checked and discarded, otherwise the empty results below could be read
    // too early.
    h.Step(30);

    EXPECT_TRUE(VideoManager::VideoPath().empty());
    EXPECT_EQ(VideoManager::titles().size(), 1u);  // only the well-formed key is announced
    for (const char* refused : {"climbs-out", "upper-case", "too-short", "a-folder"})
        EXPECT_EQ(served_->Gets(refused), 0) << refused;
    // The folder itself must exist, since is_empty throws on a missing path. Being empty, it also
    // holds no leftover of the rejected download.
    EXPECT_TRUE(fs::is_empty(VideosFolder()));
    EXPECT_FALSE(fs::exists(fs::path(h.dataFolder()) / (md5.substr(6) + ".mp4")));
}

// With Sky Garden's app installed and no trailers announced, the two other built-in ones remain in
// their order, and nothing counts as downloaded.
TEST_F(VideoManagerTest, BuiltInTrailersOfGamesNotInstalledAreKeptInOrder) {
    Install("com.tarnworks.skygarden");
    SetRules(TilecastRules(json::array()));
    VideoManager::GetEnable();
    WaitForRules();
    const auto& local = VideoManager::VideoMessages();
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].title, "Stack Drop");
    EXPECT_EQ(local[1].title, "Pixel Life");
    EXPECT_EQ(local[1].gpLink, "market://details?id=com.tarnworks.pixellife");
    ASSERT_TRUE(local[0].video);
    EXPECT_TRUE(fs::exists(local[0].video->path));
    EXPECT_TRUE(VideoManager::VideoPath().empty());
}

}  // namespace
}  // namespace promo_test
