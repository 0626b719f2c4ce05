/*
 * Checks the file that keeps an app's first install time across runs. KeepFirstInstallTime takes a
 * folder and the present time: it returns the time already on record, or writes the present one if
 * there is no usable record. The tests call it directly with sound, damaged and unwritable
 * records, then go through InstallOwnApp and the package manager to see the same time reported
 * after the device is reset.
 */
#include "plugins/android/InstallRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidPlayer.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "plugins/android/AndroidDevice.h"
#include "plugins/android/AndroidFramework.h"

using namespace engine;
namespace fs = std::filesystem;
using plugins::android::KeepFirstInstallTime;

namespace {

constexpr int64_t kFirst = 1'700'000'000'000;
// A day in milliseconds, the unit of the times on record.
constexpr int64_t kDay = 24 * 3600 * 1000;

class InstallRecordTest : public test::EngineTest {
  protected:
    fs::path Record() const {
        return fs::path(h.dataFolder()) / plugins::android::kInstallRecordFile;
    }
    // A file that cannot be opened reads as an empty string, so a non-empty result also proves
    // that the file exists.
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The first install time the package manager reports for the running app.
    static int64_t ReportedFirstInstall() {
        auto activity =
            AndroidJavaClass(kAndroidPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
        auto pm = activity.Call<AndroidJavaObject>("getPackageManager");
        return pm
            .Call<AndroidJavaObject>("getPackageInfo", activity.Call<std::string>("getPackageName"),
                                     0)
            .Get<int64_t>("firstInstallTime");
    }
};

TEST_F(InstallRecordTest, TheFirstStartIsWrittenOnceAndEveryLaterStartReadsIt) {
    EXPECT_EQ(KeepFirstInstallTime(h.dataFolder(), kFirst), kFirst);
    const std::string written = Bytes(Record());
    ASSERT_FALSE(written.empty());
    for (int64_t later : {kFirst + 1, kFirst + kDay, kFirst + 400 * kDay})
        EXPECT_EQ(KeepFirstInstallTime(h.dataFolder(), later), kFirst);
    // The same bytes after three later starts: reading the record does not rewrite it.
    EXPECT_EQ(Bytes(Record()), written);
    EXPECT_TRUE(h.log().Texts(LogLevel::Warning).empty());
}

// A record the stand-in cannot use counts as a first start, and the old bytes are kept aside,
// never overwritten, however often it happens.
TEST_F(InstallRecordTest, ADamagedRecordIsKeptAsideAndTheStartCountsAsTheFirst) {
    // Each entry spoils the record in one way. The last holds a valid time and is turned down for
    // its size alone, over 10,000 bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "{\"firstInstallTime\": 17"},
        {"a list", "[1700000000000]"},
        {"no time", "{\"installed\": 1700000000000}"},
        {"time as text", "{\"firstInstallTime\": \"1700000000000\"}"},
        {"fractional time", "{\"firstInstallTime\": 1.5e12}"},
        {"negative time", "{\"firstInstallTime\": -5}"},
        {"zero", "{\"firstInstallTime\": 0}"},
        {"beyond 64 bits", "{\"firstInstallTime\": 99999999999999999999999}"},
        {"too large",
         "{\"firstInstallTime\": 1700000000000, \"pad\": \"" + std::string(10000, 'x') + "\"}"},
    };
    int64_t now = kFirst;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Record(), c.bytes);
        h.log().Clear();
        // Each round starts a day later, so a time left over from the round before cannot pass for
        // this one.
        now += kDay;
        EXPECT_EQ(KeepFirstInstallTime(h.dataFolder(), now), now);
        // The first damaged record goes to ".unreadable" and later ones get a number. n is raised
        // before the suffix is built, so the second becomes ".unreadable.2" and the tenth
        // ".unreadable.10".
        const fs::path aside =
            Record().string() + ".unreadable" + (n++ == 0 ? "" : "." + std::to_string(n));
        EXPECT_EQ(Bytes(aside), c.bytes) << aside;
        EXPECT_TRUE(h.log().Contains(LogLevel::Warning, aside.string()));
        // The new record holds this start, and the next one finds it.
        EXPECT_EQ(KeepFirstInstallTime(h.dataFolder(), now + kDay), now);
    }
}

TEST_F(InstallRecordTest, ARecordThatCannotBeWrittenStillGivesThisStartAndSaysSo) {
    // A plain file stands where the folder should be, so no record can be created beneath it.
    const fs::path notAFolder = fs::path(h.dataFolder()) / "file";
    Write(notAFolder, "x");
    EXPECT_EQ(KeepFirstInstallTime(notAFolder.string(), kFirst), kFirst);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "cannot keep the first install time"));
    // The failed write must leave the file that stood in its way as it was.
    EXPECT_EQ(Bytes(notAFolder), "x");
}

// What the game asks the package manager, across a restart of the device stand-in.
TEST_F(InstallRecordTest, ThePackageManagerReportsTheKeptTimeAfterARestart) {
    plugins::RegisterAndroidFrameworkStandIns();
    // InstallOwnApp is given no time, so the harness clock is set to the moment of each start.
    h.clock().SetMs(kFirst);
    plugins::android::InstallOwnApp(h.dataFolder(), "com.gapshot.game", "1.0.0");
    EXPECT_EQ(ReportedFirstInstall(), kFirst);
    // The device forgets its installed apps here, which leaves the record in the data folder as
    // the only source of the first time.
    plugins::android::AndroidDevice::Get().Reset();
    h.clock().SetMs(kFirst + 2 * kDay);
    plugins::android::InstallOwnApp(h.dataFolder(), "com.gapshot.game", "1.0.1");
    EXPECT_EQ(ReportedFirstInstall(), kFirst);
    const auto* own = plugins::android::AndroidDevice::Get().Find("com.gapshot.game");
    ASSERT_NE(own, nullptr);
    // Only the first install time is kept from the record; the version and the update time come
    // from the second start.
    EXPECT_EQ(own->versionName, "1.0.1");
    EXPECT_EQ(own->lastUpdateTime, kFirst + 2 * kDay);
}

}  // namespace
