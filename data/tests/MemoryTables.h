#pragma once
// In-memory tables for the data control tests: a data control's opener serves them by table name,
// so the tests need no database file.
#include "DataControl.h"

#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

namespace data::testing {

struct Field {
    QString name;
    jet::ColumnType type = jet::ColumnType::Text;
};

// Rows hold one QVariant per field; an invalid QVariant is a NULL.
inline std::shared_ptr<const jet::Table> makeTable(const QString& name, const std::vector<Field>& fields,
                                                   const std::vector<std::vector<QVariant>>& rows)
{
    std::vector<jet::Column> columns;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        jet::Column column{fields[f].name, fields[f].type, {}};
        column.cells.reserve(rows.size(), rows.size() * 8);
        for (const auto& row : rows) {
            const QVariant& v = row[f];
            if (!v.isValid())
                column.cells.appendNull();
            else if (v.typeId() == QMetaType::Bool)
                column.cells.append(v.toBool() ? "1" : "0");
            else
                column.cells.append(v.toString().toStdString());
        }
        columns.push_back(std::move(column));
    }
    return std::make_shared<const jet::Table>(name, std::move(columns));
}

// Serves each table by its name; any other record source fails with a message naming it.
class MemoryDatabase {
public:
    void add(std::shared_ptr<const jet::Table> table) { tables_.insert(table->name(), std::move(table)); }

    DataControl::Opener opener() const
    {
        return [tables = tables_](const QString& path, const QString& source, jet::ReadControl&) -> core::Result<jet::RecordSet> {
            const auto it = tables.constFind(source);
            if (it == tables.constEnd())
                return core::Error{QStringLiteral("No se encuentra la tabla «%1» en %2.").arg(source, path)};
            return jet::RecordSet(*it, nullptr);
        };
    }

private:
    QHash<QString, std::shared_ptr<const jet::Table>> tables_;
};

// A catalogue-like table: IdFicha, Título, Firma (yes/no), Observaciones; `count` rows whose
// Título is "Título n", Firma true for odd n, Observaciones NULL for every third row.
inline std::shared_ptr<const jet::Table> booksTable(const QString& name, int count)
{
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(std::size_t(count));
    for (int n = 1; n <= count; ++n)
        rows.push_back({QVariant(n * 10), QVariant(QStringLiteral("Título %1").arg(n)), QVariant(n % 2 == 1),
                        n % 3 == 0 ? QVariant() : QVariant(QStringLiteral("Obs %1").arg(n))});
    return makeTable(name,
                     {{QStringLiteral("IdFicha"), jet::ColumnType::Integer},
                      {QStringLiteral("Título")},
                      {QStringLiteral("Firma"), jet::ColumnType::Bool},
                      {QStringLiteral("Observaciones")}},
                     rows);
}

}  // namespace data::testing
