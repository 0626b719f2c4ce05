#pragma once
// A fresh engine with an assets folder of the test's own, so asset files can be written per case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/RenderAssets.h"
#include "engine/testing/Harness.h"

namespace engine::test {

// Points the assets folder somewhere else for one scope.
class ScopedAssetsPath {
  public:
    explicit ScopedAssetsPath(const std::string& path) : previous_(Application::assetsPath()) {
        Application::setAssetsPath(path);
    }
    ~ScopedAssetsPath() { Application::setAssetsPath(previous_); }
    ScopedAssetsPath(const ScopedAssetsPath&) = delete;
    ScopedAssetsPath& operator=(const ScopedAssetsPath&) = delete;

  private:
    std::string previous_;
};

class TempAssetsTest : public EngineTest {
  protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("gapshot-render-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Application::setAssetsPath(dir_.string());
        InstallRenderAssetLoaders();
    }
    void TearDown() override {
        Application::setAssetsPath(previous_);
        std::filesystem::remove_all(dir_);
    }
    // Writes `text` to assets/<path>.
    void Write(const std::string& path, const std::string& text) {
        const auto file = dir_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string File(const std::string& path) const { return (dir_ / path).string(); }

  private:
    std::string previous_;
    std::filesystem::path dir_;
};

}  // namespace engine::test
