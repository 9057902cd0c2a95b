#pragma once
// Errors are values: a failed operation carries a Spanish message for the reader, naming the
// file, table or place in a statement that is at fault.
#include <QString>

#include <optional>
#include <utility>

namespace jet {

struct Error {
    QString message;
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    const QString& error() const { return error_.message; }

private:
    std::optional<T> value_;
    Error error_;
};

}  // namespace jet
