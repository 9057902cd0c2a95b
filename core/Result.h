#pragma once
// The outcome of an operation that can fail, across every layer of the program: a value, or an
// error carrying a whole Spanish sentence for the reader (naming the file, table, criterion or
// place at fault). Reading the value of an error is a programming fault and stops the program at
// once; the error of a success is empty.
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace core {

struct Error {
    QString message;
    // What went wrong, for a caller that tells it again in its own terms; each layer names its
    // own codes (0: nothing more to say than the message).
    int code = 0;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const&
    {
        expectValue();
        return *value_;
    }
    T&& value() &&
    {
        expectValue();
        return std::move(*value_);
    }
    const QString& error() const { return error_.message; }
    const Error& failure() const { return error_; }

private:
    void expectValue() const
    {
        if (!ok())
            qFatal("core::Result: the value of an error was read: %s", qPrintable(error_.message));
    }

    std::optional<T> value_;
    Error error_;
};

// An operation that yields nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : failed_(true), error_(std::move(error)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_.message; }
    const Error& failure() const { return error_; }

private:
    bool failed_ = false;
    Error error_;
};

}  // namespace core
