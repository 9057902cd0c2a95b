#pragma once
// Records as text that leaves the program: rows of a grid for the clipboard (tab-separated, and
// as an HTML table that spreadsheets and mail take as a table), and a whole record set as a CSV
// file (every field of the table, as spreadsheets open it).
#include "Database.h"

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;

namespace data {

class RecordSetModel;

struct ClipboardText {
    QString plain;  // a heading row of the column captions, then a line a row, cells between tabs
    QString html;   // the same as a table
};

// Rows of the grid's model, cells as the grid shows them. In the plain text a tab or a line break
// inside a cell becomes a blank, so that each row stays one line.
ClipboardText gridRowsText(const RecordSetModel& model, const std::vector<int>& rows);

// The separator a spreadsheet of the reader's locale expects: ';' where numbers are written with
// a decimal comma, ',' elsewhere.
QChar csvSeparator(const QLocale& locale);

// UTF-8 with a byte-order mark; a heading row of the field names; each field as text (yes/no as
// "Verdadero"/"Falso"); a field quoted, with its quotes doubled, where it holds the separator, a
// quote or a line break (RFC 4180); lines end with CR LF.
QByteArray csvFile(const jet::RecordSet& set, QChar separator);

// The same file written out a few hundred kilobytes at a time, so that a list of any length takes
// little memory. After each batch of records `goOn` is told how many are written and may stop the
// writing. False when it stopped, or when the device refused a write.
bool writeCsv(QIODevice& out, const jet::RecordSet& set, QChar separator, const std::function<bool(int written)>& goOn);

// About how many bytes the file of the whole set takes, measured on its first records.
qint64 csvSizeEstimate(const jet::RecordSet& set, QChar separator);

}  // namespace data
