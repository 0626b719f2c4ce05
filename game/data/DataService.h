#pragma once
// One open game database in the persistent data folder. On first use the file is copied there
// from the packaged copy of the same name (a configuration copy carries the application's
// version in its file name, so each version starts from its own copy).
#include <optional>
#include <string>
#include <vector>

#include "engine/db/Connection.h"

namespace Script::Data {

class DataService {
  public:
    // Names the local file DatabaseName + version, copies the packaged DatabaseName there when
    // the local file is missing and opens it read-write, creating it if absent. Whether that
    // worked is in status().
    // With `packageRequired`, a package without the file is a fault reported by its path (a
    // configuration cannot start empty); otherwise the local file then starts empty. A version
    // that is not a plain name (one with "/" or "..") is refused rather than let it name a file
    // outside the data folder.
    explicit DataService(const std::string& DatabaseName, const std::string& version = "",
                         bool packageRequired = false);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    const engine::db::Status& status() const { return status_; }
    bool ok() const { return status_.ok() && _connection.isOpen(); }
    // "{persistent data folder}/{DatabaseName}{version}".
    const std::string& path() const { return path_; }

    void Close();

    template <class T>
    engine::db::Status CreateDB() {
        return _connection.CreateTable<T>();
    }
    template <class T>
    engine::db::Result<std::vector<T>> getTable() {
        return _connection.SelectAll<T>();
    }
    template <class T>
    engine::db::Result<std::optional<T>> getTableData(int uid) {
        return _connection.Find<T>(uid);
    }
    template <class T>
    engine::db::Status SaveTable(const T& record) {
        return _connection.InsertOrReplace(record);
    }
    template <class T>
    engine::db::Status SaveTableAll(const std::vector<T>& records) {
        return _connection.InsertAll(records);
    }
    template <class T>
    engine::db::Status UpdateTable(const T& record) {
        return _connection.Update(record);
    }
    template <class T>
    engine::db::Status UpdateTable(const std::vector<T>& records) {
        return _connection.UpdateAll(records);
    }

    // Where packaged databases are read from (the application package). Defaults to the
    // assets folder; the application points it at the folder the build writes config.db to.
    static void SetPackageFolder(std::string folder);
    static std::string PackageFolder();

    engine::db::Connection _connection;

  private:
    std::string path_;
    engine::db::Status status_;
};

}  // namespace Script::Data
