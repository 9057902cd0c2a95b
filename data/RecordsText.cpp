#include "RecordsText.h"

#include "FieldText.h"
#include "RecordSetModel.h"

#include <QStringList>

namespace data {
namespace {

QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

QString htmlCell(const QString& tag, const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<%1>%2</%1>").arg(tag, escaped);
}

QString csvField(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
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
            const QString text = model.data(model.index(row, column)).toString();
            cells << oneLine(text);
            htmlCells << htmlCell(QStringLiteral("td"), text);
        }
        plain << cells.join(u'\t');
        html << QStringLiteral("<tr>") + htmlCells.join(QString()) + QStringLiteral("</tr>");
    }
    return {plain.join(u'\n') + u'\n',
            QStringLiteral("<meta charset=\"utf-8\"><table>") + html.join(QString()) + QStringLiteral("</table>")};
}

QChar csvSeparator(const QLocale& locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
}

QByteArray csvFile(const jet::RecordSet& set, QChar separator)
{
    QStringList lines;
    QStringList headings;
    for (int field = 0; field < set.fieldCount(); ++field)
        headings << csvField(set.fieldName(field), separator);
    lines << headings.join(separator);
    for (int record = 0; record < set.recordCount(); ++record) {
        QStringList fields;
        for (int field = 0; field < set.fieldCount(); ++field)
            fields << csvField(fieldText(set, record, field), separator);
        lines << fields.join(separator);
    }
    return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

}  // namespace data
