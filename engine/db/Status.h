#pragma once
// Outcome of a database operation. Nothing in the mapping throws: every failure comes back as a
// Status with a message fit for the log, and a kind that lets callers tell a damaged file from a
// passing fault.
#include <string>
#include <utility>

namespace engine::db {

enum class ErrorKind {
    None,
    NotOpen,       // no file is open
    NotADatabase,  // the file exists but is not an SQLite database
    Corrupt,       // SQLite reports the file as damaged
    Malformed,     // a row whose values do not fit the record type
    NotFound,      // an update by key found no row with that key
    Declaration,   // the record type's own table declaration is invalid
    Io,            // the file could not be opened, read or written
    Other
};

class Status {
  public:
    Status() = default;
    static Status Ok() { return Status(); }
    static Status Fail(ErrorKind kind, std::string message) {
        Status s;
        s.kind_ = kind == ErrorKind::None ? ErrorKind::Other : kind;
        s.message_ = std::move(message);
        return s;
    }

    bool ok() const { return kind_ == ErrorKind::None; }
    explicit operator bool() const { return ok(); }
    ErrorKind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    // The file's content cannot be used as it stands: it is not a database, it is damaged, or its
    // rows do not fit the record types. Retrying will not help; the file has to be replaced.
    bool unreadable() const {
        return kind_ == ErrorKind::NotADatabase || kind_ == ErrorKind::Corrupt ||
               kind_ == ErrorKind::Malformed;
    }

  private:
    ErrorKind kind_ = ErrorKind::None;
    std::string message_;
};

// A value or the Status of why there is none.
template <class T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {
        if (status_.ok()) status_ = Status::Fail(ErrorKind::Other, "failure without a message");
    }

    bool ok() const { return status_.ok(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    // Only meaningful when ok(); a failed result holds a default-constructed value.
    const T& value() const& { return value_; }
    T& value() & { return value_; }
    T&& value() && { return std::move(value_); }

  private:
    T value_{};
    Status status_;
};

}  // namespace engine::db
