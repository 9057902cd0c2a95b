/*
 * Turns records into text that leaves the program. gridRowsText reads each chosen row's cells once
 * and builds both a tab-separated version and an HTML version. The CSV path formats a heading of
 * field names and one line per record, with csvField quoting. writeCsv is the one writer: csvFile
 * runs it into a memory buffer. csvSizeEstimate formats lines with the same helpers but writes
 * nothing.
 */
#include "RecordsText.h"

#include "FieldText.h"
#include "RecordSetModel.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>

namespace data {
namespace {

QString oneLine(QString text)
{
    // A tab or line break would split a cell or a row in tab-separated text, so each becomes a
    // blank.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

QString htmlCell(const QString& tag, const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // The HTML copy keeps a line break as <br> after escaping, instead of flattening it.
    escaped.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<%1>%2</%1>").arg(tag, escaped);
}

QString csvField(const QString& text, QChar separator)
{
    // Quotes are added only when needed. For example, a;b with separator ';' becomes "a;b", and
    // any inner quote is doubled.
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Records are written in batches of about this many bytes.
constexpr qsizetype kBatchBytes = 256 * 1024;
// Records measured to tell the size of a whole file.
constexpr int kMeasuredRecords = 500;

QByteArray csvHeading(const jet::RecordSet& set, QChar separator)
{
    QStringList headings;
    for (int field = 0; field < set.fieldCount(); ++field)
        headings << csvField(set.fieldName(field), separator);
    // The CSV heading uses the set's field names, not the grid's captions.
    return (headings.join(separator) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray csvLine(const jet::RecordSet& set, int record, QChar separator)
{
    QString line;
    for (int field = 0; field < set.fieldCount(); ++field) {
        if (field > 0)
            line += separator;
        line += csvField(fieldText(set, record, field), separator);
    }
    line += QStringLiteral("\r\n");
    return line.toUtf8();
}

}  // namespace

ClipboardText gridRowsText(const RecordSetModel& model, const std::vector<int>& rows)
{
    QStringList plain, html;
    QStringList headings, headingCells;
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString heading = model.headerData(column, Qt::Horizontal).toString();
        headings << oneLine(heading);
        headingCells << htmlCell(QStringLiteral("th"), heading);
    }
    plain << headings.join(u'\t');
    html << QStringLiteral("<tr>") + headingCells.join(QString()) + QStringLiteral("</tr>");
    for (const int row : rows) {
        QStringList cells, htmlCells;
        for (int column = 0; column < model.columnCount(); ++column) {
            // Cells go through model.data, so they match what the grid shows, number format
            // included.
            const QString text = model.data(model.index(row, column)).toString();
            cells << oneLine(text);
            htmlCells << htmlCell(QStringLiteral("td"), text);
        }
        plain << cells.join(u'\t');
        html << QStringLiteral("<tr>") + htmlCells.join(QString()) + QStringLiteral("</tr>");
    }
    // The plain text ends with a newline after the last row. The meta tag declares the HTML as
    // UTF-8.
    return {plain.join(u'\n') + u'\n',
            QStringLiteral("<meta charset=\"utf-8\"><table>") + html.join(QString()) + QStringLiteral("</table>")};
}

QChar csvSeparator(const QLocale& locale)
{
    // A locale whose decimal point is a comma gets ';', any other gets ','.
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QByteArray csvFile(const jet::RecordSet& set, QChar separator)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A goOn that never stops writes the whole set into the buffer.
    writeCsv(buffer, set, separator, [](int) { return true; });
    return buffer.data();
}

bool writeCsv(QIODevice& out, const jet::RecordSet& set, QChar separator, const std::function<bool(int written)>& goOn)
{
    // The batch begins with the byte-order mark and then the heading, so both go out with the
    // first records.
    QByteArray batch("\xEF\xBB\xBF");
    // Room is reserved for a quarter more than the threshold, since the last line added can carry
    // the batch past it.
    batch.reserve(kBatchBytes + (kBatchBytes >> 2));
    batch += csvHeading(set, separator);
    for (int record = 0; record < set.recordCount(); ++record) {
        batch += csvLine(set, record, separator);
        // A batch is flushed once it holds 256 KiB or after the last record. For example, ignoring
        // the heading, 300-byte lines first flush at the 874th line: 262,200 ≥ 262,144.
        if (batch.size() >= kBatchBytes || record + 1 == set.recordCount()) {
            // A short write or a false goOn stops at once. goOn receives the number of records
            // written so far.
            if (out.write(batch) != batch.size() || !goOn(record + 1))
                return false;
            batch.clear();
        }
    }
    // With no records the loop never runs, so the mark and heading are written here. Otherwise the
    // last flush has already emptied the batch.
    return batch.isEmpty() || out.write(batch) == batch.size();
}

qint64 csvSizeEstimate(const jet::RecordSet& set, QChar separator)
{
    // Only the first 500 records are formatted; the rest are scaled from them.
    const int measured = std::min(set.recordCount(), kMeasuredRecords);
    qint64 sample = 0;
    for (int record = 0; record < measured; ++record)
        sample += csvLine(set, record, separator).size();
    // Example: 2,000 records whose first 500 lines total 50,000 bytes add 50,000 × 1,500 / 500 =
    // 150,000 bytes.
    const qint64 rest = measured > 0 ? sample * (set.recordCount() - measured) / measured : 0;
    // The 3 is the byte-order mark's length.
    return 3 + csvHeading(set, separator).size() + sample + rest;
}

}  // namespace data
