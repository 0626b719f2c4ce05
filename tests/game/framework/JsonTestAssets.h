#pragma once
// A private assets folder for tests that need a document missing or broken: a copy of chosen
// shipped JSON documents, pointed at while the fixture lives.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"

namespace gapshot_test {

class ScratchAssets {
  public:
    ScratchAssets() : shipped_(engine::Application::assetsPath()) {
        root_ = std::filesystem::temp_directory_path() /
                ("gapshot-json-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(root_ / "JsonData");
        engine::Application::setAssetsPath(root_.string());
    }
    ~ScratchAssets() {
        engine::Application::setAssetsPath(shipped_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    // Copies the shipped "JsonData/<name>.json".
    void Copy(const std::string& name) const {
        std::filesystem::copy_file(std::filesystem::path(shipped_) / "JsonData" / (name + ".json"),
                                   root_ / "JsonData" / (name + ".json"));
    }
    void Write(const std::string& name, const std::string& text) const;

  private:
    std::string shipped_;
    std::filesystem::path root_;
};

}  // namespace gapshot_test
