#pragma once
// Reading report files (the format is described in FORMAT.md). Every refusal is a Spanish message
// that names the file and, where there is one, the line at fault.
#include "ReportDefinition.h"
#include "Result.h"

#include <QByteArray>
#include <QString>

namespace reports {

// Parses the bytes of a report file; filePath only names the file in messages.
core::Result<ReportDefinition> parseReportFile(const QByteArray& contents, const QString& filePath);

// A report file takes a few kilobytes; one larger than this is refused unread.
inline constexpr qint64 kMostReportFileBytes = 1 << 20;

// Reads and parses the file: refuses a missing file, one that cannot be read, one larger than
// kMostReportFileBytes and a malformed one.
core::Result<ReportDefinition> loadReportFile(const QString& filePath);

// The refusal of a report file of `bytes` bytes, over the bound.
QString tooBigText(const QString& filePath, qint64 bytes);

// A report file's path as messages show it, with the system's own separators.
QString shownPath(const QString& filePath);

}  // namespace reports
