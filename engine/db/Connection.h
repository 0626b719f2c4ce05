#pragma once
// One open SQLite file and the operations a record type's table supports: create if absent,
// select all, find by key, insert-or-replace, insert many, update by key, update many. A record
// type R exposes its declaration as `static const engine::db::Table<R>& DbTable();`.
//
// Every failure is logged to the engine's error log and returned as a Status; nothing throws.
// Operations that write several rows run in one transaction: all rows or none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/db/Status.h"
#include "engine/db/Table.h"

namespace SQLite {
class Database;
}

namespace engine::db {

class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `path` read-write, creating the file if absent, and checks that it reads as a
    // database. A file with other content fails with ErrorKind::NotADatabase.
    Status Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    template <class R>
    Status CreateTable() {
        return CreateTable(R::DbTable().schema());
    }
    template <class R>
    Result<std::vector<R>> SelectAll() {
        const auto& table = R::DbTable();
        std::vector<R> rows;
        Status s = SelectAll(table.schema(),
                             [&](const std::vector<Value>& values, const std::string& where) {
                                 R r{};
                                 Status a = table.Assign(r, values, where);
                                 if (a.ok()) rows.push_back(std::move(r));
                                 return a;
                             });
        if (!s.ok()) return s;
        return rows;
    }
    template <class R>
    Result<std::optional<R>> Find(int64_t key) {
        const auto& table = R::DbTable();
        std::optional<R> found;
        Status s = Find(table.schema(), key,
                        [&](const std::vector<Value>& values, const std::string& where) {
                            R r{};
                            Status a = table.Assign(r, values, where);
                            if (a.ok()) found = std::move(r);
                            return a;
                        });
        if (!s.ok()) return s;
        return found;
    }
    template <class R>
    Status InsertOrReplace(const R& record) {
        const auto& table = R::DbTable();
        return Insert(table.schema(), {table.Values(record)}, true);
    }
    // Plain inserts: a row whose key is already stored fails the whole batch.
    template <class R>
    Status InsertAll(const std::vector<R>& records) {
        const auto& table = R::DbTable();
        return Insert(table.schema(), Rows(table, records), false);
    }
    // Updates the stored row with the record's key; a key with no row is ErrorKind::NotFound.
    template <class R>
    Status Update(const R& record) {
        const auto& table = R::DbTable();
        return Update(table.schema(), {table.Values(record)});
    }
    template <class R>
    Status UpdateAll(const std::vector<R>& records) {
        const auto& table = R::DbTable();
        return Update(table.schema(), Rows(table, records));
    }

    // Untyped forms behind the templates. A row visitor gets the values in column order and a
    // description of the row for messages.
    using RowVisitor =
        std::function<Status(const std::vector<Value>& values, const std::string& where)>;
    Status CreateTable(const TableSchema& schema);
    Status SelectAll(const TableSchema& schema, const RowVisitor& visit);
    Status Find(const TableSchema& schema, int64_t key, const RowVisitor& visit);
    Status Insert(const TableSchema& schema, const std::vector<std::vector<Value>>& rows,
                  bool replace);
    Status Update(const TableSchema& schema, const std::vector<std::vector<Value>>& rows);

    // What the file holds, before anything is written to it.
    template <class R>
    Result<bool> HasTable() {
        return HasTable(R::DbTable().schema());
    }
    template <class R>
    Result<int64_t> CountRows() {
        return CountRows(R::DbTable().schema());
    }
    // Whether rows of the record type can be written into the stored table as it stands: a
    // column the declaration does not know that is NOT NULL without a default makes every insert
    // fail (ErrorKind::Malformed, naming the column). An absent table fits: it will be created.
    template <class R>
    Status CheckWritable() {
        return CheckWritable(R::DbTable().schema());
    }
    Result<bool> HasTable(const TableSchema& schema);
    Result<int64_t> CountRows(const TableSchema& schema);
    Status CheckWritable(const TableSchema& schema);

    // Transactions nest: the outermost is a real transaction, inner ones are savepoints.
    Status Begin();
    Status Commit();
    void Rollback();
    int transactionDepth() const { return depth_; }

  private:
    template <class R>
    static std::vector<std::vector<Value>> Rows(const Table<R>& table,
                                                const std::vector<R>& records) {
        std::vector<std::vector<Value>> rows;
        rows.reserve(records.size());
        for (const auto& r : records)
            rows.push_back(table.Values(r));
        return rows;
    }
    Status Check(const TableSchema& schema, bool needKey) const;
    Status Failure(const std::string& what, const std::exception& e) const;
    Status Report(Status s) const;

    std::unique_ptr<SQLite::Database> db_;
    std::string path_;
    int depth_ = 0;
};

// Scope guard over Connection::Begin: rolls back unless Commit() succeeded.
class Transaction {
  public:
    explicit Transaction(Connection& c) : c_(c), began_(c.Begin()) {}
    ~Transaction() {
        if (began_.ok() && !done_) c_.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    const Status& began() const { return began_; }
    Status Commit() {
        if (!began_.ok()) return began_;
        done_ = true;
        return c_.Commit();
    }

  private:
    Connection& c_;
    Status began_;
    bool done_ = false;
};

}  // namespace engine::db
