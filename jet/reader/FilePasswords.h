#pragma once
// The passwords the reader has typed for protected catalogues, kept in this process's memory for
// as long as VELK runs, so that each table of the file is read without asking again. They are
// never written anywhere, logged or put on a command line: the reader process gets one through its
// standard input (ReaderProcess.h). A password the file refuses is forgotten.
#include <QString>

#include <optional>

namespace jet {

void rememberPassword(const QString& databasePath, const QString& password);
void forgetPassword(const QString& databasePath);
std::optional<QString> passwordFor(const QString& databasePath);

}  // namespace jet
