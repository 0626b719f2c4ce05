// Connection: looking at what a stored file holds (tables, row counts, columns).
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <set>

#include "engine/db/Connection.h"

namespace engine::db {

Result<bool> Connection::HasTable(const TableSchema& schema) {
    if (Status s = Check(schema, false); !s.ok()) return s;
    try {
        // The name is compared as data here, so it can be a bound parameter. The type filter keeps
        // a view or index of the same name from counting as the table.
        SQLite::Statement q(*db_,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                            "name = ?");
        q.bind(1, schema.name);
        // An aggregate without GROUP BY yields exactly one row, even for no matches, so the result
        // of the step needs no test.
        q.executeStep();
        return q.getColumn(0).getInt64() > 0;
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot look for table \"{}\"", schema.name), e);
    }
}

// An absent table is a failure here, not a count of 0, because the statement cannot be prepared;
// HasTable tells the two cases apart.
Result<int64_t> Connection::CountRows(const TableSchema& schema) {
    if (Status s = Check(schema, false); !s.ok()) return s;
    try {
        SQLite::Statement q(*db_, "SELECT count(*) FROM \"" + schema.name + "\"");
        q.executeStep();
        return q.getColumn(0).getInt64();
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot count the rows of table \"{}\"", schema.name), e);
    }
}

Status Connection::CheckWritable(const TableSchema& schema) {
    if (Status s = Check(schema, false); !s.ok()) return s;
    // Insert names just these columns and leaves the others to SQLite, which fills them with their
    // default or NULL.
    std::set<std::string> known;
    for (const auto& c : schema.columns)
        known.insert(c.name);
    try {
        // Columns: cid, name, type, notnull, dflt_value, pk.
        SQLite::Statement info(*db_, "PRAGMA table_info(\"" + schema.name + "\")");
        while (info.executeStep()) {
            const std::string name = info.getColumn(1).getString();
            const bool notNull = info.getColumn(3).getInt() != 0;
            const bool hasDefault = !info.getColumn(4).isNull();
            // A stored column passes if Insert supplies it, if it accepts NULL, or if it has a
            // default. The first one that meets none of these ends the check.
            if (known.count(name) || !notNull || hasDefault) continue;
            return Report(Status::Fail(
                ErrorKind::Malformed,
                fmt::format("{}: table \"{}\" has a column \"{}\" that no row of this game can "
                            "fill (NOT NULL without a default)",
                            path_, schema.name, name)));
        }
    } catch (const std::exception& e) {
        return Failure(fmt::format("cannot read the columns of table \"{}\"", schema.name), e);
    }
    return Status::Ok();
}

}  // namespace engine::db
