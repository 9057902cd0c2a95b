#pragma once
// The outcome of an operation that can fail, across every layer of the program, shaped like
// std::expected: a value, or an Error carrying a whole Spanish sentence for the reader (naming the
// file, table, criterion or place at fault) and a code that says what went wrong to a caller that
// tells it again in its own terms. Reading the value of an error is a programming fault and stops
// the program at once; the error of a success is empty.
//
// An error travels up unchanged, code included: `if (!r) return r.error();`.
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace core {

struct Error {
    QString message;
    // Each layer names its own codes (0: nothing more to say than the message).
    int code = 0;
};

template <class T>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = Error;

    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    bool has_value() const { return value_.has_value(); }
    explicit operator bool() const { return has_value(); }

    const T& value() const&
    {
        expectValue();
        return *value_;
    }
    T& value() &
    {
        expectValue();
        return *value_;
    }
    T&& value() &&
    {
        expectValue();
        return std::move(*value_);
    }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return error_; }

private:
    void expectValue() const
    {
        if (!has_value())
            qFatal("core::Result: the value of an error was read: %s", qPrintable(error_.message));
    }

    std::optional<T> value_;
    Error error_;
};

// An operation that yields nothing but can fail.
template <>
class [[nodiscard]] Result<void> {
public:
    using value_type = void;
    using error_type = Error;

    Result() = default;
    Result(Error error) : failed_(true), error_(std::move(error)) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const Error& error() const { return error_; }

private:
    bool failed_ = false;
    Error error_;
};

}  // namespace core
