#pragma once
// How one record type maps onto one table. A record type declares its table once:
//
//   const engine::db::Table<User>& User::DbTable() {
//       static const engine::db::Table<User> t = engine::db::Table<User>("user")
//           .Key("uid", &User::uid)
//           .Column("chapter", &User::chapter);
//       return t;
//   }
//
// Table and column names are plain identifiers checked here; they are the only names that ever
// reach SQL text. Values always travel as bound parameters.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/db/Status.h"

namespace engine::db {

// A value as stored: NULL, an integer, a real number or a text.
using Value = std::variant<std::monostate, int64_t, double, std::string>;

enum class ColumnType { Integer, Text };

struct ColumnSchema {
    std::string name;
    ColumnType type = ColumnType::Integer;
};

struct TableSchema {
    std::string name;
    std::vector<ColumnSchema> columns;
    int keyIndex = -1;             // index of the integer primary key in `columns`, -1 without one
    std::string declarationError;  // set when the declaration itself is invalid
};

// True for names made of letters, digits and underscores that do not start with a digit.
bool IsPlainName(const std::string& name);
// "text \"abc\"", "NULL", "the integer 5": how a stored value reads in an error message.
std::string DescribeValue(const Value& v);

template <class Record>
class Table {
  public:
    explicit Table(std::string name) {
        schema_.name = std::move(name);
        if (!IsPlainName(schema_.name))
            Fault(fmt::format("table name \"{}\" is not a plain identifier", schema_.name));
    }

    // The integer primary key.
    Table& Key(std::string column, int Record::*field) {
        if (schema_.keyIndex >= 0)
            Fault(fmt::format("table \"{}\" declares a second primary key \"{}\"", schema_.name,
                              column));
        schema_.keyIndex = static_cast<int>(schema_.columns.size());
        return Column(std::move(column), field);
    }
    Table& Column(std::string column, int Record::*field) {
        Add(
            std::move(column), ColumnType::Integer,
            [field](const Record& r) { return Value(static_cast<int64_t>(r.*field)); },
            [field](Record& r, const Value& v) { return ReadInt32(v, r.*field); });
        return *this;
    }
    Table& Column(std::string column, int64_t Record::*field) {
        Add(
            std::move(column), ColumnType::Integer,
            [field](const Record& r) { return Value(r.*field); },
            [field](Record& r, const Value& v) { return ReadInt64(v, r.*field); });
        return *this;
    }
    // A text column; NULL reads as the empty text.
    Table& Column(std::string column, std::string Record::*field) {
        Add(
            std::move(column), ColumnType::Text,
            [field](const Record& r) { return Value(r.*field); },
            [field](Record& r, const Value& v) { return ReadText(v, r.*field); });
        return *this;
    }
    // A text column that keeps NULL apart from the empty text.
    Table& Column(std::string column, std::optional<std::string> Record::*field) {
        Add(
            std::move(column), ColumnType::Text,
            [field](const Record& r) { return r.*field ? Value(*(r.*field)) : Value(); },
            [field](Record& r, const Value& v) {
                if (std::holds_alternative<std::monostate>(v)) {
                    (r.*field).reset();
                    return std::string();
                }
                std::string s;
                std::string err = ReadText(v, s);
                if (err.empty()) r.*field = std::move(s);
                return err;
            });
        return *this;
    }

    const TableSchema& schema() const { return schema_; }

    std::vector<Value> Values(const Record& r) const {
        std::vector<Value> out;
        out.reserve(fields_.size());
        for (const auto& f : fields_)
            out.push_back(f.get(r));
        return out;
    }

    // Fills `r` from one stored row (columns in declaration order). `where` names the row in
    // the message of a failure, e.g. "row 12".
    Status Assign(Record& r, const std::vector<Value>& row, const std::string& where) const {
        if (row.size() != fields_.size())
            return Status::Fail(ErrorKind::Malformed,
                                fmt::format("table \"{}\", {}: {} values for {} columns",
                                            schema_.name, where, row.size(), fields_.size()));
        for (size_t i = 0; i < fields_.size(); ++i) {
            std::string err = fields_[i].set(r, row[i]);
            if (!err.empty())
                return Status::Fail(ErrorKind::Malformed,
                                    fmt::format("table \"{}\", {}: column \"{}\" {}", schema_.name,
                                                where, schema_.columns[i].name, err));
        }
        return Status::Ok();
    }

    // The primary key's value of a record; NULL when the table has no key.
    Value KeyValue(const Record& r) const {
        return schema_.keyIndex < 0 ? Value() : fields_[schema_.keyIndex].get(r);
    }

  private:
    struct Field {
        std::function<Value(const Record&)> get;
        std::function<std::string(Record&, const Value&)> set;  // "" or what is wrong
    };

    void Add(std::string column, ColumnType type, std::function<Value(const Record&)> get,
             std::function<std::string(Record&, const Value&)> set) {
        if (!IsPlainName(column))
            Fault(fmt::format("column name \"{}\" of table \"{}\" is not a plain identifier",
                              column, schema_.name));
        for (const auto& c : schema_.columns)
            if (c.name == column)
                Fault(
                    fmt::format("table \"{}\" declares column \"{}\" twice", schema_.name, column));
        schema_.columns.push_back({std::move(column), type});
        fields_.push_back({std::move(get), std::move(set)});
    }
    void Fault(std::string message) {
        if (schema_.declarationError.empty()) schema_.declarationError = std::move(message);
    }

    static std::string ReadInt64(const Value& v, int64_t& out) {
        if (const auto* i = std::get_if<int64_t>(&v)) {
            out = *i;
            return {};
        }
        return fmt::format("holds {}, not an integer", DescribeValue(v));
    }
    static std::string ReadInt32(const Value& v, int& out) {
        int64_t wide = 0;
        std::string err = ReadInt64(v, wide);
        if (!err.empty()) return err;
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return fmt::format("holds {}, outside the 32-bit range", wide);
        out = static_cast<int>(wide);
        return {};
    }
    static std::string ReadText(const Value& v, std::string& out) {
        if (const auto* s = std::get_if<std::string>(&v)) {
            out = *s;
        } else if (std::holds_alternative<std::monostate>(v)) {
            out.clear();
        } else if (const auto* i = std::get_if<int64_t>(&v)) {
            out = std::to_string(*i);  // a number stored in a text column still reads as text
        } else {
            out = fmt::format("{}", std::get<double>(v));
        }
        return {};
    }

    TableSchema schema_;
    std::vector<Field> fields_;
};

}  // namespace engine::db
