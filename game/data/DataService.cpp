#include "game/data/DataService.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Script::Data {

namespace fs = std::filesystem;
using engine::db::ErrorKind;
using engine::db::Status;

namespace {

std::optional<std::string>& PackageFolderSetting() {
    static std::optional<std::string> folder;
    static bool once = [] {
        engine::OnReset([] { folder.reset(); });
        return true;
    }();
    (void)once;
    return folder;
}

// The packaged copy's bytes; none when the package has no such file.
std::string ReadPackaged(const std::string& name) {
    std::ifstream in(DataService::PackageFolder() + "/" + name, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written under a temporary name and renamed into place, so a copy cut short by a crash never
// stands as the local database.
Status WriteWhole(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            return Status::Fail(ErrorKind::Io,
                                fmt::format("{}: cannot write the database copy", path));
    }
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return Status::Fail(ErrorKind::Io,
                            fmt::format("{}: cannot put the database copy in place", path));
    }
    return Status::Ok();
}

}  // namespace

void DataService::SetPackageFolder(std::string folder) {
    PackageFolderSetting() = std::move(folder);
}

std::string DataService::PackageFolder() {
    const auto& f = PackageFolderSetting();
    return f ? *f : engine::Application::assetsPath();
}

DataService::DataService(const std::string& DatabaseName, const std::string& version) {
    path_ = engine::Application::persistentDataPath() + "/" + DatabaseName + version;
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        engine::Debug::Log("Database not in Persistent path");
        status_ = WriteWhole(path_, ReadPackaged(DatabaseName));
        if (!status_.ok()) {
            engine::Debug::LogError(status_.message());
            return;
        }
        engine::Debug::Log("Database written");
    }
    status_ = _connection.Open(path_);
    engine::Debug::Log("Final PATH: " + path_);
}

DataService::~DataService() = default;

void DataService::Close() { _connection.Close(); }

}  // namespace Script::Data
