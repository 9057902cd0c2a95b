#include "PreparedReport.h"

#include "RecordSelection.h"
#include "ReportFile.h"
#include "SelectionFormula.h"

namespace reports {

QString PreparedReport::valueText(int record, int item, int part) const
{
    const int column = columns[std::size_t(item)][std::size_t(part)];
    if (column < 0 || records.isNull(record, column))
        return {};
    if (records.table()->columnType(column) == jet::ColumnType::Bool)
        return records.value(record, column).toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    return records.text(record, column);
}

core::Result<PreparedReport> prepareReport(const QString& databasePath, const QString& reportFile,
                                          const QString& selectionFormula, std::shared_ptr<const jet::Table> shown)
{
    core::Result<ReportDefinition> definition = loadReportFile(reportFile);
    if (!definition)
        return core::Error{definition.error()};
    const core::Result<SelectionFormula> formula = parseSelectionFormula(selectionFormula);
    if (!formula)
        return core::Error{formula.error() + QStringLiteral("\n\nFórmula: ") + selectionFormula};

    PreparedReport report;
    report.definition = std::move(definition).value();
    const ReportDefinition& def = report.definition;
    if (shown && shown->name().compare(def.table, Qt::CaseInsensitive) == 0) {
        report.records = jet::RecordSet(std::move(shown), nullptr);
    } else {
        core::Result<jet::RecordSet> records = jet::openRecordSource(databasePath, def.table);
        if (!records)
            return core::Error{QStringLiteral("No se pueden leer los datos del informe «%1»: %2").arg(reportFile, records.error())};
        report.records = std::move(records).value();
    }

    for (const BodyItem& item : def.body) {
        std::vector<int>& itemColumns = report.columns.emplace_back();
        for (const FieldPart& part : item.parts) {
            const int column = part.hasField() ? findField(report.records, part.fieldNames) : -1;
            if (part.hasField() && column < 0)
                return core::Error{QStringLiteral("El archivo de informe «%1» usa en la línea %2 el campo «%3», que la tabla «%4» no tiene.")
                                      .arg(reportFile).arg(item.sourceLine).arg(part.fieldNames.join(QStringLiteral(" / ")), def.table)};
            itemColumns.push_back(column);
        }
    }

    core::Result<std::vector<int>> selected = selectRecords(report.records, def.table, formula.value(), def.orderField);
    if (!selected)
        return core::Error{selected.error()};
    report.selected = std::move(selected).value();
    return report;
}

}  // namespace reports
