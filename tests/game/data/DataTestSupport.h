#pragma once
// Shared pieces of the data tests: a private data folder and package folder per test, and the
// real config.db that the build generates.
#include <SQLiteCpp/Database.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
#include "game/data/DataManager.h"
#include "game/data/DataService.h"

namespace datatest {

namespace fs = std::filesystem;

// The build writes config.db to <build>/package; test programs live in <build>/<folder>.
inline fs::path BuiltConfigDb() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "package" / "config.db";
}

class DataTest : public engine::test::EngineTest {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/gapshot-data-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        data = root / "data";
        package = root / "package";
        fs::create_directories(package);
        engine::Application::setPersistentDataPath(data.string());
        Script::Data::DataService::SetPackageFolder(package.string());
    }
    void TearDown() override {
        engine::ResetAll();  // closes the databases before their folder goes
        fs::remove_all(root);
    }
    // Puts the generated configuration into the package.
    void PackageRealConfig() {
        ASSERT_TRUE(fs::exists(BuiltConfigDb())) << BuiltConfigDb() << " was not built";
        fs::copy_file(BuiltConfigDb(), package / "config.db", fs::copy_options::overwrite_existing);
    }
    static void WriteFile(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

    fs::path root, data, package;
};

// A data folder with the real configuration, for tests of the player's profile in user.db.
class ProfileTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        PackageRealConfig();
    }
    static Script::Data::DataManager& Dm() { return Script::Data::DataManager::Instance(); }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // SQL on the stored user.db, behind the game's back.
    void Raw(const std::string& sql) {
        SQLite::Database db((data / "user.db").string(), SQLite::OPEN_READWRITE);
        db.exec(sql);
    }
};

}  // namespace datatest
