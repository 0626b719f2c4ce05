/*
 * Turns table declarations into SQL and runs it on one SQLite file. An operation first passes
 * Check, then builds its statement from the quoted names in the schema; reads hand rows to a
 * visitor, and writes run inside a Transaction guard. Exceptions from SQLite are caught here and
 * become a logged Status through Failure. The state shared between calls is the handle, the path
 * used in messages, and depth_, which counts open transaction levels and must match what SQLite
 * has open. Open has to succeed before other operations can do anything but report NotOpen.
 */
#include "engine/db/Connection.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <set>

#include "engine/core/Log.h"

namespace engine::db {

namespace {

// Does no escaping, so the name must already have passed IsPlainName. The quotes let an SQL
// keyword such as "order" serve as a name.
std::string Quoted(const std::string& plainName) { return "\"" + plainName + "\""; }

// The order is that of the declaration. ReadRow and the parameter binding in Insert rely on it to
// match values to columns by position.
std::string ColumnList(const TableSchema& s) {
    std::string out;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        if (i) out += ", ";
        out += Quoted(s.columns[i].name);
    }
    return out;
}

const char* TypeName(ColumnType t) { return t == ColumnType::Integer ? "INTEGER" : "TEXT"; }

// Extended SQLite codes keep the primary code in their low byte, so the mask folds them together:
// 266 (a read error) & 0xff is 10, SQLITE_IOERR, and maps to Io.
ErrorKind KindOf(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return ErrorKind::NotADatabase;
        case SQLITE_CORRUPT:
            return ErrorKind::Corrupt;
        // Locks and permissions count as Io, which Status::unreadable() leaves out, so a busy file
        // is not taken for a damaged one.
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorKind::Io;
        default:
            return ErrorKind::Other;
    }
}

// SQLite numbers parameters from 1. The last branch, for std::monostate, binds NULL.
void Bind(SQLite::Statement& q, int index, const Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v))
        q.bind(index, *i);
    else if (const auto* d = std::get_if<double>(&v))
        q.bind(index, *d);
    else if (const auto* s = std::get_if<std::string>(&v))
        q.bind(index, *s);
    else
        q.bind(index);
}

// Reads columns [first, first + count) of the current row; false when one holds a blob, which
// no record field can take.
bool ReadRow(SQLite::Statement& q, int first, int count, std::vector<Value>& out,
             std::string& blobColumn, const TableSchema& s) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        // Only the result column is shifted by first. SelectAll passes 1 because its column 0 is
        // the rowid, so i = 0 reads result column 1 but belongs to s.columns[0].
        SQLite::Column c = q.getColumn(first + i);
        switch (c.getType()) {
            case SQLITE_INTEGER:
                out.emplace_back(static_cast<int64_t>(c.getInt64()));
                break;
            case SQLITE_FLOAT:
                out.emplace_back(c.getDouble());
                break;
            case SQLITE_TEXT:
                out.emplace_back(c.getString());
                break;
            case SQLITE_NULL:
                out.emplace_back(std::monostate{});
                break;
            default:
                blobColumn = s.columns[i].name;
                return false;
        }
    }
    return true;
}

}  // namespace

// Guards the names that are pasted into SQL text, since identifiers cannot be bound as parameters.
// "chapter2" passes; "2chapter", an empty name and a name of 65 characters fail.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    auto alpha = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!alpha(name[0])) return false;
    for (char c : name)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

std::string DescribeValue(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return "NULL";
    if (const auto* i = std::get_if<int64_t>(&v)) return fmt::format("the integer {}", *i);
    if (const auto* d = std::get_if<double>(&v)) return fmt::format("the real number {}", *d);
    const std::string& s = std::get<std::string>(v);
    // Keeps log lines short: a text of 41 bytes shows its first 40 followed by "...".
    return fmt::format("the text \"{}\"", s.size() > 40 ? s.substr(0, 40) + "..." : s);
}

Connection::Connection() = default;
Connection::~Connection() { Close(); }

// Logs a failure and hands the same Status back, so a caller can return it in one expression. A
// Status that came from here must not be reported again, or it is logged twice.
Status Connection::Report(Status s) const {
    if (!s.ok()) Debug::LogError(s.message());
    return s;
}

// Only an SQLite::Exception carries a code to classify; other exceptions stay ErrorKind::Other.
// The message starts with path_, so Open sets that before it tries anything.
Status Connection::Failure(const std::string& what, const std::exception& e) const {
    ErrorKind kind = ErrorKind::Other;
    if (const auto* se = dynamic_cast<const SQLite::Exception*>(&e))
        kind = KindOf(se->getErrorCode());
    return Report(Status::Fail(kind, fmt::format("{}: {}: {}", path_, what, e.what())));
}

// The tests run from the most general to the most specific, and the first that fails decides the
// error. After Ok, db_ is set and the declaration has no recorded fault; with needKey, keyIndex
// can also be used as an index into columns.
Status Connection::Check(const TableSchema& schema, bool needKey) const {
    if (!db_)
        return Report(Status::Fail(ErrorKind::NotOpen,
                                   fmt::format("table \"{}\": no database is open", schema.name)));
    if (!schema.declarationError.empty())
        return Report(Status::Fail(ErrorKind::Declaration, schema.declarationError));
    if (needKey && schema.keyIndex < 0)
        return Report(Status::Fail(
            ErrorKind::Declaration,
            fmt::format("table \"{}\" has no primary key to look rows up by", schema.name)));
    return Status::Ok();
}

Status Connection::Open(const std::string& path) {
    // Ends transactions still open on the previous file and brings depth_ back to 0 before the
    // handle changes.
    Close();
    path_ = path;
    try {
        db_ =
            std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Waits up to 2000 ms for another connection's lock before SQLite gives up with
        // SQLITE_BUSY.
        db_->setBusyTimeout(2000);
        // SQLite reads the header lazily: ask for the schema now so that a file that is not a
        // database fails here rather than at the first table.
        SQLite::Statement probe(*db_, "SELECT count(*) FROM sqlite_master");
        probe.executeStep();
    } catch (const std::exception& e) {
        // Leaves isOpen() false after a failed probe. The probe statement is already gone by now,
        // as it was local to the try block.
        db_.reset();
        return Failure("cannot open", e);
    }
    return Status::Ok();
}

void Connection::Close() {
    if (!db_) return;
    // Each Rollback lowers depth_ by at least one, even when its SQL fails, so the loop ends.
    while (depth_ > 0)
        Rollback();
    db_.reset();
}

Status Connection::CreateTable(const TableSchema& schema) {
    if (Status s = Check(schema, false); !s.ok()) return s;
    std::string sql = "CREATE TABLE IF NOT EXISTS " + Quoted(schema.name) + " (";
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        if (i) sql += ", ";
        sql += Quoted(schema.columns[i].name) + " " + TypeName(schema.columns[i].type);
        // SQLite makes an INTEGER PRIMARY KEY an alias of the rowid. A table "user" with key uid
        // and an integer chapter gives ("uid" INTEGER PRIMARY KEY, "chapter" INTEGER).
        if (static_cast<int>(i) == schema.keyIndex) sql += " PRIMARY KEY";
    }
    sql += ")";
    // Creation and added columns succeed or vanish together, since SQLite's schema changes are
    // transactional. An early return leaves the guard uncommitted, and its destructor rolls back.
    Transaction t(*this);
    // Begin has already logged this failure, so it is returned without Report.
    if (!t.began().ok()) return t.began();
    try {
        db_->exec(sql);
        // A table made by an older build keeps its rows and gains the columns added since;
        // integers start at 0 so the rows still read.
        std::set<std::string> present;
        SQLite::Statement info(*db_, "PRAGMA table_info(" + Quoted(schema.name) + ")");
        while (info.executeStep())
            present.insert(info.getColumn(1).getString());
        for (const auto& c : schema.columns) {
            // A table just created has all its columns and passes straight through. A text column
            // added to an old table has no default, so old rows hold NULL there, which the text
            // readers in Table accept.
            if (present.count(c.name)) continue;
            db_->exec("ALTER TABLE " + Quoted(schema.name) + " ADD COLUMN " + Quoted(c.name) + " " +
                      TypeName(c.type) + (c.type == ColumnType::Integer ? " DEFAULT 0" : ""));
        }
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot create table \"{}\"", schema.name), e);
    }
    return t.Commit();
}

Status Connection::SelectAll(const TableSchema& schema, const RowVisitor& visit) {
    if (Status s = Check(schema, false); !s.ok()) return s;
    const int n = static_cast<int>(schema.columns.size());
    try {
        // The rowid is fetched only to order the rows and to name one in a message, as in "row
        // 12"; the visitor's values do not include it.
        SQLite::Statement q(*db_, "SELECT rowid, " + ColumnList(schema) + " FROM " +
                                      Quoted(schema.name) + " ORDER BY rowid");
        std::vector<Value> values;
        while (q.executeStep()) {
            const int64_t rowid = q.getColumn(0).getInt64();
            std::string where = fmt::format("row {}", rowid);
            std::string blob;
            if (!ReadRow(q, 1, n, values, blob, schema))
                return Report(Status::Fail(
                    ErrorKind::Malformed,
                    fmt::format("{}: table \"{}\", {}: column \"{}\" holds binary data", path_,
                                schema.name, where, blob)));
            // A visitor's failure stops the scan. Its kind is kept, so a Malformed row still makes
            // unreadable() true for the caller, and the path is put in front of the message.
            if (Status s = visit(values, where); !s.ok())
                return Report(Status::Fail(s.kind(), path_ + ": " + s.message()));
        }
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot read table \"{}\"", schema.name), e);
    }
    return Status::Ok();
}

Status Connection::Find(const TableSchema& schema, int64_t key, const RowVisitor& visit) {
    if (Status s = Check(schema, true); !s.ok()) return s;
    const int n = static_cast<int>(schema.columns.size());
    const std::string& keyName = schema.columns[schema.keyIndex].name;
    try {
        SQLite::Statement q(*db_, "SELECT " + ColumnList(schema) + " FROM " + Quoted(schema.name) +
                                      " WHERE " + Quoted(keyName) + " = ? LIMIT 1");
        q.bind(1, key);
        // A missing key is not an error: the visitor is not called, and the Find template then
        // returns an empty optional.
        if (!q.executeStep()) return Status::Ok();
        std::string where = fmt::format("row with {} {}", keyName, key);
        std::vector<Value> values;
        std::string blob;
        if (!ReadRow(q, 0, n, values, blob, schema))
            return Report(
                Status::Fail(ErrorKind::Malformed,
                             fmt::format("{}: table \"{}\", {}: column \"{}\" holds binary data",
                                         path_, schema.name, where, blob)));
        if (Status s = visit(values, where); !s.ok())
            return Report(Status::Fail(s.kind(), path_ + ": " + s.message()));
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot read table \"{}\"", schema.name), e);
    }
    return Status::Ok();
}

// Prepares one statement and runs it once per row inside a single transaction, so a failure at the
// third row also undoes the first two. With replace, a row whose key is already stored takes the
// place of the old one.
Status Connection::Insert(const TableSchema& schema, const std::vector<std::vector<Value>>& rows,
                          bool replace) {
    if (Status s = Check(schema, false); !s.ok()) return s;
    if (rows.empty()) return Status::Ok();
    // One placeholder per column: three columns give "?, ?, ?".
    std::string marks;
    for (size_t i = 0; i < schema.columns.size(); ++i)
        marks += i ? ", ?" : "?";
    const std::string sql = std::string(replace ? "INSERT OR REPLACE" : "INSERT") + " INTO " +
                            Quoted(schema.name) + " (" + ColumnList(schema) + ") VALUES (" + marks +
                            ")";
    Transaction t(*this);
    if (!t.began().ok()) return t.began();
    try {
        SQLite::Statement q(*db_, sql);
        for (const auto& row : rows) {
            for (size_t i = 0; i < row.size(); ++i)
                Bind(q, static_cast<int>(i) + 1, row[i]);
            q.exec();
            // A statement must be reset before it can be bound and run again. Clearing the
            // bindings keeps one row's values from carrying over into the next.
            q.reset();
            q.clearBindings();
        }
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot write table \"{}\"", schema.name), e);
    }
    return t.Commit();
}

// Sets the non-key columns of each row by its key, all in one transaction. Each row must hold its
// values in declaration order, key included, as Table::Values produces them.
Status Connection::Update(const TableSchema& schema, const std::vector<std::vector<Value>>& rows) {
    if (Status s = Check(schema, true); !s.ok()) return s;
    if (rows.empty()) return Status::Ok();
    const int key = schema.keyIndex;
    std::string sql = "UPDATE " + Quoted(schema.name) + " SET ";
    bool first = true;
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        if (static_cast<int>(i) == key) continue;
        if (!first) sql += ", ";
        first = false;
        sql += Quoted(schema.columns[i].name) + " = ?";
    }
    sql += " WHERE " + Quoted(schema.columns[key].name) + " = ?";
    if (first) return Status::Ok();  // nothing but the key: no column to change
    Transaction t(*this);
    if (!t.began().ok()) return t.began();
    try {
        SQLite::Statement q(*db_, sql);
        for (const auto& row : rows) {
            // Parameters follow the SET list, which skips the key, and the key comes last for
            // WHERE. With columns uid (key) and chapter, the row {7, 3} binds 3 to parameter 1 and
            // 7 to parameter 2.
            int index = 1;
            for (size_t i = 0; i < row.size(); ++i)
                if (static_cast<int>(i) != key) Bind(q, index++, row[i]);
            Bind(q, index, row[key]);
            const int changed = q.exec();
            q.reset();
            q.clearBindings();
            // SQLite counts a matched row as changed even if the new values equal the old, so 0
            // means no row has this key. Returning here lets the guard undo the rows already
            // updated.
            if (changed == 0)
                return Report(Status::Fail(
                    ErrorKind::NotFound,
                    fmt::format("{}: table \"{}\" has no row with {} {}", path_, schema.name,
                                schema.columns[key].name, DescribeValue(row[key]))));
        }
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot write table \"{}\"", schema.name), e);
    }
    return t.Commit();
}

Status Connection::Begin() {
    if (!db_) return Report(Status::Fail(ErrorKind::NotOpen, "transaction: no database is open"));
    try {
        // Savepoints are named after the depth before the increment: the first level runs BEGIN,
        // the second SAVEPOINT sp1, the third SAVEPOINT sp2.
        db_->exec(depth_ == 0 ? std::string("BEGIN") : fmt::format("SAVEPOINT sp{}", depth_));
    } catch (const std::exception& e) {
        return Failure("cannot begin a transaction", e);
    }
    // Raised only after the SQL succeeded, so a failed Begin needs no matching Rollback.
    ++depth_;
    return Status::Ok();
}

// Closes the innermost level whether it succeeds or not, because a failure rolls that level back
// here. That is why Transaction marks itself done before calling this: a second Rollback would
// undo the enclosing level.
Status Connection::Commit() {
    if (!db_ || depth_ == 0)
        return Report(Status::Fail(ErrorKind::Other, "commit without a transaction"));
    try {
        // Mirrors the naming in Begin: at depth 3 the innermost savepoint is sp2, and only depth 1
        // makes the changes permanent.
        db_->exec(depth_ == 1 ? std::string("COMMIT") : fmt::format("RELEASE sp{}", depth_ - 1));
    } catch (const std::exception& e) {
        Status s = Failure("cannot commit", e);
        Rollback();
        return s;
    }
    --depth_;
    return Status::Ok();
}

void Connection::Rollback() {
    if (!db_ || depth_ == 0) return;
    // Lowered first, so the level counts as closed even if the SQL below throws, and so depth_ now
    // equals the number in the savepoint's name.
    --depth_;
    try {
        // After some errors SQLite has already rolled the whole transaction back.
        if (sqlite3_get_autocommit(db_->getHandle())) {
            // No level is left in SQLite, so all are dropped at once. Outer guards that roll back
            // later then find depth 0 and do nothing, while an outer Commit reports an error.
            depth_ = 0;
            return;
        }
        if (depth_ == 0)
            db_->exec("ROLLBACK");
        else
            db_->exec(fmt::format("ROLLBACK TO sp{0}; RELEASE sp{0}", depth_));
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("{}: cannot roll back: {}", path_, e.what()));
    }
}

}  // namespace engine::db
