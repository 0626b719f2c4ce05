#pragma once
// The outcome of loading a file: a value, or one message that says what is wrong and where.
#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
class LoadResult {
  public:
    static LoadResult Success(T value) {
        LoadResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    static LoadResult Failure(std::string message) {
        LoadResult r;
        r.error_ = std::move(message);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only on success.
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T* operator->() const { return &*value_; }
    // Empty on success.
    const std::string& error() const { return error_; }

  private:
    LoadResult() = default;
    std::optional<T> value_;
    std::string error_;
};

template <>
class LoadResult<void> {
  public:
    static LoadResult Success() { return LoadResult(); }
    static LoadResult Failure(std::string message) {
        LoadResult r;
        r.failed_ = true;
        r.error_ = std::move(message);
        return r;
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    LoadResult() = default;
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
