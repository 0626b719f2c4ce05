/*
 * Opens one local database file, seeding it from a packaged copy when it does not exist yet. The
 * constructor does the work in order: check the version, build the local path, copy the package's
 * bytes if needed, then open the connection. Each failing step before the open leaves its reason
 * in status_ and returns, so the connection stays unopened. The template methods in the header
 * then pass straight through to that connection, so callers look at ok() first. The package folder
 * is one setting shared by all instances and has to be set before the instance that should use it
 * is constructed.
 */
#include "game/data/DataService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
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

// A function-local static, so it exists from the first call on, whichever code asks first. The
// initialiser of `once` runs a single time and registers the reset hook, so repeated calls do not
// pile up hooks. After a reset the setting is empty and PackageFolder() falls back to the assets
// path.
std::optional<std::string>& PackageFolderSetting() {
    static std::optional<std::string> folder;
    static bool once = [] {
        engine::OnReset([] { folder.reset(); });
        return true;
    }();
    (void)once;
    return folder;
}

// The packaged copy's bytes; nothing when the package has no such file.
std::optional<std::string> ReadPackaged(const std::string& path) {
    // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows and
    // damage a database. An existing file of zero length gives an empty string, which differs from
    // the nullopt of a file that cannot be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Letters, digits and ". _ - +", not starting with a dot: "1.0.0", "2.3-beta".
bool IsPlainVersion(const std::string& version) {
    // An empty version passes, since it is the constructor's default and adds nothing to the file
    // name.
    if (!version.empty() && version.front() == '.') return false;
    return std::all_of(version.begin(), version.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' ||
               c == '+';
    });
}

// Written under a temporary name and renamed into place, so a copy cut short by a crash never
// stands as the local database.
Status WriteWhole(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, opening the file below
    // fails and the stream test reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string part = path + ".part";
    {
        // Truncating discards whatever an interrupted earlier copy left under the same temporary
        // name.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors, such as a full disk, that buffered writing
        // would otherwise hide until the stream closes. The enclosing block then closes the file
        // before the rename, which Windows may refuse on an open file.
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

// The version goes only into the local name: "config.db" with "1.0.0" is stored as
// "config.db1.0.0" but read from the package as "config.db". A new version therefore finds no
// local file and takes a fresh copy, while an existing local file is opened as it is and keeps
// what was saved in it.
DataService::DataService(const std::string& DatabaseName, const std::string& version,
                         bool packageRequired) {
    // No path at all for a refused version: nothing may be copied to, or removed from, there.
    if (!IsPlainVersion(version)) {
        status_ = Status::Fail(
            ErrorKind::Io, fmt::format("the version \"{}\" is not a plain version name", version));
        engine::Debug::LogError(status_.message());
        return;
    }
    path_ = engine::Application::persistentDataPath() + "/" + DatabaseName + version;
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        engine::Debug::Log("Database not in Persistent path");
        const std::string packagedPath = PackageFolder() + "/" + DatabaseName;
        const std::optional<std::string> packaged = ReadPackaged(packagedPath);
        if (!packaged && packageRequired) {
            status_ = Status::Fail(ErrorKind::Io,
                                   fmt::format("the packaged file {} is missing", packagedPath));
            engine::Debug::LogError(status_.message());
            return;
        }
        // Without a packaged file this writes zero bytes, which SQLite-style opening treats as a
        // new database.
        status_ = WriteWhole(path_, packaged.value_or(std::string()));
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

// status_ keeps its last value here; ok() also asks the connection whether it is open.
void DataService::Close() { _connection.Close(); }

}  // namespace Script::Data
