#pragma once
// Shared pieces of the data tests: a private data folder and package folder per test, and the
// real config.db that the build generates.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/testing/Harness.h"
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

}  // namespace datatest
