// Which records a formula keeps and in what order, over a small table built in memory: no file,
// no window. The matching is the engine's; the order is by IdFicha whatever the stored order.
#include "RecordSelection.h"

#include <QTest>

using namespace reports;

namespace {

using Cell = std::optional<std::string>;

// Rows stored out of order, with a no-value author, accented and apostrophe texts, yes/no values.
jet::RecordSet booksFixture()
{
    const std::vector<std::pair<QString, jet::ColumnType>> columns{
        {"IdFicha", jet::ColumnType::Integer}, {"Autor", jet::ColumnType::Text}, {"Título", jet::ColumnType::Text},
        {"Año", jet::ColumnType::Text}, {"Art de periódico", jet::ColumnType::Text}, {"Firma", jet::ColumnType::Bool}};
    const std::vector<std::vector<Cell>> rows{
        {"57", "Montesquieu", "L'Esprit des lois", "1816", std::nullopt, "1"},
        {"3", "Spengler", "Der Untergang des Abendlandes", "1918", "El Universal", "0"},
        {"88", std::nullopt, "Historia de México", std::nullopt, "", "0"},
        {"12", "Justiniano", "Institutionum libri quatuor", "1805", std::nullopt, "1"},
        {"214", "Tolstói", "¿Qué es el arte?", "s.f.", "Excélsior, 1902", "0"},
    };
    std::vector<jet::Column> cols;
    for (const auto& [name, type] : columns)
        cols.push_back(jet::Column{name, type, {}});
    for (const auto& row : rows)
        for (std::size_t c = 0; c < cols.size(); ++c)
            row[c] ? cols[c].cells.append(*row[c]) : cols[c].cells.appendNull();
    return jet::RecordSet(std::make_shared<const jet::Table>(QStringLiteral("Libros"), std::move(cols)), nullptr);
}

QList<int> selectedIds(const jet::RecordSet& records, const std::vector<int>& selected)
{
    QList<int> ids;
    for (int record : selected)
        ids << records.value(record, 0).toInt();
    return ids;
}

}  // namespace

class RecordSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void keepsTheRecordsForWhichTheFormulaHolds_data();
    void keepsTheRecordsForWhichTheFormulaHolds();
    void refusesWhatCannotBeDecided_data();
    void refusesWhatCannotBeDecided();
    void ordersByTheReportsField();
};

void RecordSelectionTest::keepsTheRecordsForWhichTheFormulaHolds_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("empty: every record, by number") << "" << QList<int>{3, 12, 57, 88, 214};
    QTest::newRow("record filter") << "{Libros.IdFicha}=57" << QList<int>{57};
    QTest::newRow("record filter, no such record") << "{Libros.IdFicha}=5" << QList<int>{};
    QTest::newRow("contains, any case") << "{Libros.Título} like '*HISTORIA*'" << QList<int>{88};
    QTest::newRow("accents ignored") << "{Libros.Título} like '*mexico*'" << QList<int>{88};
    QTest::newRow("doubled apostrophe") << "{Libros.Título} like '*L''Esprit*'" << QList<int>{57};
    QTest::newRow("whole text, not a part") << "{Libros.Año} like '18'" << QList<int>{};
    QTest::newRow("year part") << "{Libros.Año} like '*18*'" << QList<int>{3, 12, 57};
    QTest::newRow("one digit") << "{Libros.Año} like '18#5'" << QList<int>{12};
    QTest::newRow("question mark is any character") << "{Libros.Título} like '?Qué*'" << QList<int>{214};
    QTest::newRow("no value never matches") << "{Libros.Autor} like '*'" << QList<int>{3, 12, 57, 214};
    QTest::newRow("empty text matches two asterisks") << "{Libros.Art de periódico} like '**'" << QList<int>{3, 88, 214};
    QTest::newRow("number through its text") << "{Libros.IdFicha} like '*1*'" << QList<int>{12, 214};
    QTest::newRow("both conditions") << "{Libros.Año} like '*18*' and {Libros.Título} like '*lois*'" << QList<int>{57};
    QTest::newRow("field name in another case") << "{libros.título} like '*arte*'" << QList<int>{214};
}

void RecordSelectionTest::keepsTheRecordsForWhichTheFormulaHolds()
{
    QFETCH(QString, formula);
    const jet::RecordSet records = booksFixture();
    const auto parsed = parseSelectionFormula(formula);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error()));
    const auto selected = selectRecords(records, QStringLiteral("Libros"), parsed.value(), QStringLiteral("IdFicha"));
    QVERIFY2(selected.ok(), qPrintable(selected.error()));
    QTEST(selectedIds(records, selected.value()), "ids");
}

void RecordSelectionTest::refusesWhatCannotBeDecided_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("orderField");
    QTest::addColumn<QString>("message");

    QTest::newRow("other table") << "{Revistas.Título} like '*a*'" << "IdFicha"
                                 << "La fórmula de selección nombra la tabla «Revistas» (posición 1), pero el informe lee la tabla «Libros».";
    QTest::newRow("unknown field") << "{Libros.Año} like '*1*' and {Libros.Signatura} like '*a*'" << "IdFicha"
                                   << "La tabla «Libros» no tiene el campo «Signatura» que nombra la fórmula de selección (posición 29).";
    QTest::newRow("number against text") << "{Libros.Año}=1816" << "IdFicha"
                                         << "La fórmula de selección compara con un número el campo «Año», que no es numérico (posición 13).";
    QTest::newRow("number against yes/no") << "{Libros.Firma}=1" << "IdFicha"
                                           << "La fórmula de selección compara con un número el campo «Firma», que no es numérico (posición 15).";
    QTest::newRow("unclosed bracket") << "{Libros.Título} like '[ab'" << "IdFicha" << "El patrón «[ab» de la fórmula de selección (posición 17) no es válido: ";
    QTest::newRow("unknown order field") << "" << "Signatura"
                                         << "La tabla «Libros» no tiene el campo «Signatura» por el que el informe ordena las fichas.";
}

void RecordSelectionTest::refusesWhatCannotBeDecided()
{
    QFETCH(QString, formula);
    QFETCH(QString, orderField);
    QFETCH(QString, message);
    const auto parsed = parseSelectionFormula(formula);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error()));
    const auto selected = selectRecords(booksFixture(), QStringLiteral("Libros"), parsed.value(), orderField);
    QVERIFY(!selected.ok());
    QVERIFY2(selected.error().startsWith(message), qPrintable(selected.error()));
}

void RecordSelectionTest::ordersByTheReportsField()
{
    const jet::RecordSet records = booksFixture();
    const auto everything = parseSelectionFormula(u"");
    const auto byAuthor = selectRecords(records, QStringLiteral("Libros"), everything.value(), QStringLiteral("Autor"));
    QVERIFY2(byAuthor.ok(), qPrintable(byAuthor.error()));
    // No value first, then alphabetically.
    QCOMPARE(selectedIds(records, byAuthor.value()), (QList<int>{88, 12, 57, 3, 214}));
}

QTEST_GUILESS_MAIN(RecordSelectionTest)
#include "tst_record_selection.moc"
