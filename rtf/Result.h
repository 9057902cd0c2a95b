#pragma once
// The outcome of reading a document: success, or a Spanish reason that a caller can put after
// "No se puede leer el documento «…»: ".
#include <QString>

namespace rtf {

class Result {
public:
    static Result success() { return Result(QString()); }
    static Result failure(QString reason) { return Result(std::move(reason), true); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return reason_; }

private:
    explicit Result(QString reason, bool failed = false) : reason_(std::move(reason)), failed_(failed) {}
    QString reason_;
    bool failed_ = false;
};

}  // namespace rtf
