/*
 * Turns a report file, a selection formula and sort fields into a PreparedReport. The definition
 * is loaded and both the formula and the sort fields are parsed before any data is read; then the
 * table is found, each field part of the body is resolved to a column, and the records are
 * selected and ordered. The first failure is returned as it stands or with the file's path or the
 * formula added to its message. valueText later reads one cell through the columns resolved here.
 */
#include "PreparedReport.h"

#include "RecordSelection.h"
#include "ReportFile.h"
#include "SelectionFormula.h"

namespace reports {

QString PreparedReport::valueText(int record, int item, int part) const
{
    // The columns are indexed by body item and then by part, as bodyColumns builds them; -1 marks
    // a part with no column.
    const int column = columns[std::size_t(item)][std::size_t(part)];
    // A part with no column and a null cell both give an empty text.
    if (column < 0 || records.isNull(record, column))
        return {};
    // Boolean columns are shown as "Sí" or "No" rather than the record's own text.
    if (records.table()->columnType(column) == jet::ColumnType::Bool)
        return records.value(record, column).toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    return records.text(record, column);
}

namespace {

// The table the report reads: the one the screen shows when the report is on it, else the file's.
core::Result<std::shared_ptr<const jet::Table>> reportTable(const QString& databasePath, const QString& reportFile,
                                                            const QString& tableName,
                                                            std::shared_ptr<const jet::Table> shown)
{
    // Names are compared without case; a shown table of another name is skipped, and the table is
    // read from the database file.
    if (shown && shown->name().compare(tableName, Qt::CaseInsensitive) == 0)
        return shown;
    core::Result<jet::RecordSet> records = jet::openRecordSource(databasePath, tableName);
    if (!records)
        return core::Error{QStringLiteral("No se pueden leer los datos del informe «%1»: %2").arg(shownPath(reportFile), records.error().message),
                           records.error().code};
    return records.value().sharedTable();
}

// The column of each field part of the body: the first of its names that the table has.
core::Result<std::vector<std::vector<int>>> bodyColumns(const ReportDefinition& def, const jet::Table& table)
{
    std::vector<std::vector<int>> columns;
    for (const BodyItem& item : def.body) {
        std::vector<int>& itemColumns = columns.emplace_back();
        for (const FieldPart& part : item.parts) {
            int column = -1;
            // The names are tried in order and the first the table has wins: with "A / B" and only
            // B in the table, B's column is taken.
            for (qsizetype n = 0; column < 0 && n < part.fieldNames.size(); ++n)
                column = table.findColumn(part.fieldNames[n]);
            // A part that names no field keeps -1 without an error, and its value is then empty.
            if (part.hasField() && column < 0)
                // Either the report names a field wrongly or the catalogue lacks one it should have.
                return core::Error{QStringLiteral("El archivo de informe «%1» usa en la línea %2 el campo «%3», que la tabla «%4» del "
                                                  "catálogo no tiene: o el informe nombra mal el campo, o el catálogo no es el de la "
                                                  "biblioteca o está dañado.")
                                       .arg(shownPath(def.filePath)).arg(item.sourceLine).arg(part.fieldNames.join(QStringLiteral(" / ")), def.table)};
            itemColumns.push_back(column);
        }
    }
    return columns;
}

}  // namespace

core::Result<PreparedReport> prepareReport(const QString& databasePath, const QString& reportFile,
                                          const QString& selectionFormula, std::shared_ptr<const jet::Table> shown,
                                          const QStringList& sortFields)
{
    core::Result<ReportDefinition> definition = loadReportFile(reportFile);
    if (!definition)
        return definition.error();
    const core::Result<SelectionFormula> formula = parseSelectionFormula(selectionFormula);
    // The formula's text is appended after a blank line, so the message shows what failed to
    // parse.
    if (!formula)
        return core::Error{formula.error().message + QStringLiteral("\n\nFórmula: ") + selectionFormula};
    const core::Result<QList<SortField>> sort = parseSortFields(sortFields);
    if (!sort)
        return sort.error();

    PreparedReport report;
    report.definition = std::move(definition).value();
    const ReportDefinition& def = report.definition;
    // The table is needed twice: first to resolve the columns, and only then is it moved into the
    // selection.
    core::Result<std::shared_ptr<const jet::Table>> table = reportTable(databasePath, reportFile, def.table, std::move(shown));
    if (!table)
        return table.error();
    core::Result<std::vector<std::vector<int>>> columns = bodyColumns(def, *table.value());
    if (!columns)
        return columns.error();
    report.columns = std::move(columns).value();
    // Sort fields given by the caller replace the definition's order field; with none, the
    // definition's order is used.
    core::Result<jet::RecordSet> selected =
        sort.value().isEmpty() ? selectRecords(std::move(table).value(), def.table, formula.value(), def.orderField)
                               : selectRecords(std::move(table).value(), def.table, formula.value(), sort.value());
    if (!selected)
        return selected.error();
    report.records = std::move(selected).value();
    return report;
}

}  // namespace reports
