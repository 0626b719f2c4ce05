/*
 * Runs the download manager against a local HTTP server and checks what ends up on disk. A test
 * puts bytes on the server, hands a task to DownLoadFile and pumps until the task list is empty.
 * It then compares the callback count, the number of requests the server saw and the contents of
 * the data folder.
 */
#include "game/promo/DownLoadManager.h"

#include "PromoFixture.h"

namespace promo_test {
namespace {

using GameCenter::DownLoadManager;
using GameCenter::DownloadTask;

class DownLoadManagerTest : public PromoTest {
  protected:
    // Every task writes to the same picture.png whichever file it asks for, so two calls give
    // separate tasks with one destination. The callback captures the fixture, so it must not run
    // after the fixture is gone.
    std::shared_ptr<DownloadTask> Task(const std::string& file, const std::string& md5) {
        auto t = std::make_shared<DownloadTask>();
        t->filePath = (fs::path(h.dataFolder()) / "picture.png").string();
        t->url = server_->Url("/files/" + file);
        t->md5 = md5;
        t->OnDownloadCompelete = [this](const DownloadTask&) { ++completed; };
        return t;
    }
    void Serve(const std::string& name, const std::string& bytes) {
        std::lock_guard lock(served_->mu);
        served_->files[name] = bytes;
    }
    // A file that cannot be opened reads as "", which fails a comparison with expected bytes
    // instead of throwing.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Files in the data folder besides the analytics log.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(h.dataFolder()))
            if (e.path().filename() != plugins::publisher::AnalyticsLog::kFileName)
                out.push_back(e.path().filename().string());
        return out;
    }
    // True once no task is left, whether the downloads succeeded or failed, so tests check the
    // outcome separately.
    bool Idle() {
        return Pump([] { return DownLoadManager::_downloadTasks().empty(); });
    }

    // Counts the callbacks of all tasks made by Task, not of one task.
    int completed = 0;
};

TEST_F(DownLoadManagerTest, AVerifiedFileTakesTheNameOnceAndTheCallbackRunsOnce) {
    Serve("new.png", "new picture");
    auto task = Task("new.png", engine::net::Md5Hex("new picture"));
    // The same task twice, and another task for the same file: one transfer.
    DownLoadManager::GetInstance()->DownLoadFile(task);
    DownLoadManager::GetInstance()->DownLoadFile(task);
    DownLoadManager::GetInstance()->DownLoadFile(
        Task("new.png", engine::net::Md5Hex("new picture")));
    EXPECT_EQ(DownLoadManager::_downloadTasks().size(), 1u);
    ASSERT_TRUE(Idle());
    // Two task objects carry a callback here, yet one call is counted: the duplicate request is
    // dropped along with its callback.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(served_->Gets("new.png"), 1);
    EXPECT_EQ(Read(task->filePath), "new picture");
    EXPECT_TRUE(DownLoadManager::FileExists(task->filePath, engine::net::Md5Hex("new picture")));
    EXPECT_FALSE(DownLoadManager::FileExists(task->filePath, engine::net::Md5Hex("other")));
    EXPECT_EQ(engine::GameObject::Find("DownLoadManager"),
              DownLoadManager::GetInstance()->gameObject());
}

TEST_F(DownLoadManagerTest, ADownloadThatFailsLeavesNoPartFileAndIsTriedAgainNextTime) {
    struct Case {
        const char* name;
        std::string served;  // "" for none (404)
        bool cutShort;
    };
    const std::string good = "the picture the descriptor names";
    // The third case serves the right bytes, so only the broken connection can make it fail, not
    // the checksum.
    for (const Case& c :
         {Case{"wrong bytes", "some other picture", false}, Case{"not found", "", false},
          Case{"connection drops halfway", good, true}}) {
        {
            std::lock_guard lock(served_->mu);
            served_->files.clear();
            if (!c.served.empty()) served_->files["p.png"] = c.served;
            served_->cutShort = c.cutShort;
        }
        completed = 0;
        auto task = Task("p.png", engine::net::Md5Hex(good));
        DownLoadManager::GetInstance()->DownLoadFile(task);
        ASSERT_TRUE(Idle()) << c.name;
        EXPECT_EQ(completed, 0) << c.name;
        EXPECT_TRUE(Files().empty()) << c.name;  // no file of any name was left behind

        // The next request for the same file is made afresh and can succeed.
        {
            std::lock_guard lock(served_->mu);
            served_->files["p.png"] = good;
            served_->cutShort = false;
        }
        DownLoadManager::GetInstance()->DownLoadFile(Task("p.png", engine::net::Md5Hex(good)));
        ASSERT_TRUE(Idle()) << c.name;
        EXPECT_EQ(completed, 1) << c.name;
        EXPECT_EQ(Read(task->filePath), good) << c.name;
        // The next case expects an empty folder after its failure, so this case's good picture has
        // to go first.
        fs::remove(task->filePath);
    }
}

// A good file already there stays when a fresh copy arrives wrong.
TEST_F(DownLoadManagerTest, AGoodOldFileIsKeptWhenTheNewCopyDoesNotMatch) {
    const std::string good = "the right picture";
    auto task = Task("p.png", engine::net::Md5Hex(good));
    // The temporary stream closes at the end of this statement, so the old file is complete before
    // the download starts.
    std::ofstream(task->filePath, std::ios::binary) << good;
    Serve("p.png", "a tampered picture");
    DownLoadManager::GetInstance()->DownLoadFile(task);
    ASSERT_TRUE(Idle());
    // One request shows that the copy was really fetched and rejected, not skipped because a good
    // file was there.
    EXPECT_EQ(served_->Gets("p.png"), 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Read(task->filePath), good);
    EXPECT_EQ(Files(), std::vector<std::string>{"picture.png"});
}

}  // namespace
}  // namespace promo_test
