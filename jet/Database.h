#pragma once
// The engine's face to the program: open a record source on an Access file and get a static,
// read-only record set.
//
// A record source is a bare table name ("Libros") or a statement in the engine's dialect
// ("Select * from Libros where Libros.Autor like '*cervantes*' order by Libros.IdFicha").
// Decoded tables are shared between every record set opened on the same file; the file is read
// again only when it has changed on disk (size, modification time or identity).
#include "ReadControl.h"
#include "Result.h"
#include "Statement.h"
#include "Table.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace jet {

class RecordSet {
public:
    RecordSet() = default;  // no records, no fields
    RecordSet(std::shared_ptr<const Table> table, std::shared_ptr<const std::vector<int>> rows);

    int recordCount() const;
    int fieldCount() const;
    QString fieldName(int field) const;
    int fieldIndex(QStringView name) const;  // -1 when the table has no such field

    // Field values of the record at a 0-based place in the set.
    QVariant value(int record, int field) const;  // invalid QVariant for no value
    bool isNull(int record, int field) const;
    QString text(int record, int field) const;    // display text; empty for no value

    const Table* table() const { return table_.get(); }
    // The decoded table the set reads, as it was when the set was opened.
    const std::shared_ptr<const Table>& sharedTable() const { return table_; }
    int tableRow(int record) const { return rows_ ? (*rows_)[record] : record; }
    // The table rows of the set, in its order; null when it is every row in file order.
    const std::shared_ptr<const std::vector<int>>& tableRows() const { return rows_; }

private:
    std::shared_ptr<const Table> table_;
    std::shared_ptr<const std::vector<int>> rows_;  // null: every row of the table, in file order
};

// Runs a record source on the database file. Never writes to the file. The reading of the file,
// when it is needed, reports to control and stops when it is cancelled (Fault::Cancelled).
core::Result<RecordSet> openRecordSource(const QString& databasePath, const QString& recordSource,
                                         ReadControl* control = nullptr);

// Runs a statement over a table already decoded (the one a screen shows): the same selection and
// order as openRecordSource gives from the file. The statement's table is not looked up; its
// fields are this table's. `within`, when given, are table rows known to hold every record the
// statement selects (what a wider statement selected): only they are looked at.
core::Result<RecordSet> runStatement(const Statement& statement, std::shared_ptr<const Table> table,
                                     const std::vector<int>* within = nullptr);

}  // namespace jet
