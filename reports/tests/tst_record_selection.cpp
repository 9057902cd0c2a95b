// Which records a formula keeps and in what order, over a small table built in memory: no file,
// no window. Selection and order are the engine's: a report orders its records exactly as a
// statement with the same `order by` does.
#include "RecordSelection.h"

#include <QTest>

using namespace reports;

namespace {

using Cell = std::optional<std::string>;

// Rows stored out of order, with a no-value author, accented and apostrophe texts, yes/no values.
std::shared_ptr<const jet::Table> booksFixture()
{
    // IdFicha is the only Integer column and Firma the only Bool one; the refusals that compare a
    // number against «Año» or «Firma» depend on those two being non-numeric in this schema.
    const std::vector<std::pair<QString, jet::ColumnType>> columns{
        {"IdFicha", jet::ColumnType::Integer}, {"Autor", jet::ColumnType::Text}, {"Título", jet::ColumnType::Text},
        {"Año", jet::ColumnType::Text}, {"Art de periódico", jet::ColumnType::Text}, {"Firma", jet::ColumnType::Bool}};
    // Stored order is 57, 3, 88, 12, 214, so a result in ascending IdFicha shows that the report
    // sorted the records rather than kept the table's order. Row 88 holds no value for author and
    // year but an empty text in the newspaper column, which keeps "no value" apart from "".
    const std::vector<std::vector<Cell>> rows{
        {"57", "Montesquieu", "L'Esprit des lois", "1816", std::nullopt, "1"},
        {"3", "Spengler", "Der Untergang des Abendlandes", "1918", "El Universal", "0"},
        {"88", std::nullopt, "Historia de México", std::nullopt, "", "0"},
        {"12", "Justiniano", "Institutionum libri quatuor", "1805", std::nullopt, "1"},
        {"214", "Tolstói", "¿Qué es el arte?", "s.f.", "Excélsior, 1902", "0"},
    };
    // Each column starts with no cells; the loop below fills them from the rows.
    std::vector<jet::Column> cols;
    for (const auto& [name, type] : columns)
        cols.push_back(jet::Column{name, type, {}});
    // Turns the rows into columns cell by cell. A nullopt becomes appendNull, so a missing value
    // stays apart from the empty text. Each row must have as many cells as there are columns,
    // because row[c] is indexed without a check.
    for (const auto& row : rows)
        for (std::size_t c = 0; c < cols.size(); ++c)
            row[c] ? cols[c].cells.append(*row[c]) : cols[c].cells.appendNull();
    // The table is named "Libros" because every formula and order field below names {Libros.…}.
    return std::make_shared<const jet::Table>(QStringLiteral("Libros"), std::move(cols));
}

// Authors that sort differently by plain character codes, by case, by accents and by ñ; an empty
// text and no value; titles with numbers of different lengths.
std::shared_ptr<const jet::Table> authorsFixture()
{
    // Ids 1 to 12 follow stored order, so any tie kept "as stored" shows up as ascending ids
    // inside the tie. Row 8 is the empty text and row 6 is no value; rows 3 and 9 differ only by
    // case and accent.
    const std::vector<std::vector<Cell>> rows{
        {"1", "Nadal", "Tomo 10"},   {"2", "Zurita", "Tomo 9"},     {"3", "Álvarez", "tomo 2"},
        {"4", "Ñúñez", "Tomo 1"},     {"5", "nuño", "Tomo 010"},    {"6", std::nullopt, "Tomo 100"},
        {"7", "Ocampo", std::nullopt}, {"8", "", "Índice"},          {"9", "alvarez", "Tomo 9a"},
        {"10", "Nuñez", "tomo 9"},    {"11", "Nutria", "Tomo"},     {"12", "Échate", "Tomo 2"},
    };
    // Only three columns, in the order the rows list their cells.
    std::vector<jet::Column> cols{jet::Column{"IdFicha", jet::ColumnType::Integer, {}},
                                  jet::Column{"Autor", jet::ColumnType::Text, {}},
                                  jet::Column{"Título", jet::ColumnType::Text, {}}};
    // Same row-to-column fill as in booksFixture, with nullopt kept as a null cell.
    for (const auto& row : rows)
        for (std::size_t c = 0; c < cols.size(); ++c)
            row[c] ? cols[c].cells.append(*row[c]) : cols[c].cells.appendNull();
    // Same table name as the books fixture, so the shared test code can name "Libros" for either
    // table.
    return std::make_shared<const jet::Table>(QStringLiteral("Libros"), std::move(cols));
}

// Reads field 0 of each record as an int. In both fixtures, and in a "Select *", that field is
// IdFicha. An empty record set gives an empty list, which is how "no such record" rows compare.
QList<int> ids(const jet::RecordSet& records)
{
    QList<int> out;
    for (int record = 0; record < records.recordCount(); ++record)
        out << records.value(record, 0).toInt();
    return out;
}

// The records of a statement as the screens' searches run it.
core::Result<QList<int>> engineIds(const std::shared_ptr<const jet::Table>& table, const QString& statement)
{
    // A statement that does not parse returns the engine's own error. The caller prints that error
    // instead of comparing a list that was never built.
    const core::Result<jet::Statement> parsed = jet::Statement::parse(statement);
    if (!parsed)
        return parsed.error();
    // Runs on the same in-memory table the report side reads, so any difference in order can only
    // come from the two code paths.
    const core::Result<jet::RecordSet> records = jet::runStatement(parsed.value(), table);
    if (!records)
        return records.error();
    // Extracts ids the same way as the report side, so both sides are compared as plain id lists.
    return ids(records.value());
}

}  // namespace

// Each slot pair follows the QtTest convention: the _data function declares the columns and rows,
// and the plain function runs once per row.
class RecordSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void keepsTheRecordsForWhichTheFormulaHolds_data();
    void keepsTheRecordsForWhichTheFormulaHolds();
    void refusesWhatCannotBeDecided_data();
    void refusesWhatCannotBeDecided();
    void ordersAsTheEngineDoes_data();
    void ordersAsTheEngineDoes();
};

// The test method orders by IdFicha, so every expected list is ascending. For example, the empty
// formula gives 3, 12, 57, 88, 214, although the table stores 57, 3, 88, 12, 214.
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
    // With no wildcard the pattern must match the whole value: "18" is not "1816", so nothing is
    // kept.
    QTest::newRow("whole text, not a part") << "{Libros.Año} like '18'" << QList<int>{};
    // 1816, 1918 and 1805 contain "18"; "s.f." does not, and row 88 has no year at all.
    QTest::newRow("year part") << "{Libros.Año} like '*18*'" << QList<int>{3, 12, 57};
    // '#' stands for exactly one digit, so "18#5" matches 1805 (record 12) and not 1816.
    QTest::newRow("one digit") << "{Libros.Año} like '18#5'" << QList<int>{12};
    QTest::newRow("question mark is any character") << "{Libros.Título} like '?Qué*'" << QList<int>{214};
    // '*' matches any text, even empty, but record 88 has a null author and is dropped.
    QTest::newRow("no value never matches") << "{Libros.Autor} like '*'" << QList<int>{3, 12, 57, 214};
    // Record 88's empty newspaper text matches; 57 and 12 hold no value there and are left out.
    QTest::newRow("empty text matches two asterisks") << "{Libros.Art de periódico} like '**'" << QList<int>{3, 88, 214};
    // The integer is matched through its text: "12" and "214" contain a 1, while 3, 57 and 88 do
    // not.
    QTest::newRow("number through its text") << "{Libros.IdFicha} like '*1*'" << QList<int>{12, 214};
    QTest::newRow("both conditions") << "{Libros.Año} like '*18*' and {Libros.Título} like '*lois*'" << QList<int>{57};
    // "*18*" first narrows to 3, 12 and 57. Inside the parentheses, "lois" keeps 57 and "just"
    // matches Justiniano (12) regardless of case, giving 12 and 57.
    QTest::newRow("a word in either field") << "{Libros.Año} like '*18*' and ({Libros.Título} like '*lois*' or {Libros.Autor} like '*just*')"
                                            << QList<int>{12, 57};
    // Table and field names are matched without regard to case: "libros.título" finds «Título».
    QTest::newRow("field name in another case") << "{libros.título} like '*arte*'" << QList<int>{214};
}

void RecordSelectionTest::keepsTheRecordsForWhichTheFormulaHolds()
{
    QFETCH(QString, formula);
    // Each row rebuilds the fixture, so no row's selection can affect the next.
    const auto parsed = parseSelectionFormula(formula);
    QVERIFY2(parsed.has_value(), qPrintable(parsed.error().message));
    // The fourth argument names the order field as a plain string; the ordering test also uses the
    // parsed-sort overload.
    const auto selected = selectRecords(booksFixture(), QStringLiteral("Libros"), parsed.value(), QStringLiteral("IdFicha"));
    QVERIFY2(selected.has_value(), qPrintable(selected.error().message));
    QTEST(ids(selected.value()), "ids");
}

// Positions in the messages are 1-based offsets into the formula. "(posición 29)" is the '{' of
// the second field, after "{Libros.Año} like '*1*' and " (28 characters). Positions 13, 15 and 17
// are where the '=' or "like" starts.
void RecordSelectionTest::refusesWhatCannotBeDecided_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("orderField");
    QTest::addColumn<QString>("message");

    // Expected messages are prefixes, checked with startsWith. The bracket row stops at ": "
    // because the pattern library's own reason follows it.
    QTest::newRow("other table") << "{Revistas.Título} like '*a*'" << "IdFicha"
                                 << "La fórmula de selección nombra la tabla «Revistas» (posición 1), pero el informe lee la tabla «Libros».";
    QTest::newRow("unknown field") << "{Libros.Año} like '*1*' and {Libros.Signatura} like '*a*'" << "IdFicha"
                                   << "La tabla «Libros» no tiene el campo «Signatura» que nombra la fórmula de selección (posición 29).";
    QTest::newRow("number against text") << "{Libros.Año}=1816" << "IdFicha"
                                         << "La fórmula de selección compara con un número el campo «Año», que no es numérico (posición 13).";
    QTest::newRow("number against yes/no") << "{Libros.Firma}=1" << "IdFicha"
                                           << "La fórmula de selección compara con un número el campo «Firma», que no es numérico (posición 15).";
    QTest::newRow("unclosed bracket") << "{Libros.Título} like '[ab'" << "IdFicha" << "El patrón «[ab» de la fórmula de selección (posición 17) no es válido: ";
    // The formula is empty, so the failure can only come from the order field.
    QTest::newRow("unknown order field") << "" << "Signatura"
                                         << "La tabla «Libros» no tiene el campo «Signatura» por el que el informe ordena las fichas.";
}

// Each formula here must parse, so the refusal comes from selectRecords, which knows the table's
// fields and types.
void RecordSelectionTest::refusesWhatCannotBeDecided()
{
    QFETCH(QString, formula);
    QFETCH(QString, orderField);
    QFETCH(QString, message);
    const auto parsed = parseSelectionFormula(formula);
    QVERIFY2(parsed.has_value(), qPrintable(parsed.error().message));
    const auto selected = selectRecords(booksFixture(), QStringLiteral("Libros"), parsed.value(), orderField);
    QVERIFY(!selected.has_value());
    QVERIFY2(selected.error().message.startsWith(message), qPrintable(selected.error().message));
}

// Each row gives the same selection twice: once as a report formula and once as a statement's
// where clause, so both paths are held to one expected list.
void RecordSelectionTest::ordersAsTheEngineDoes_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("orderField");  // "-Autor": descending, as a screen asks it
    QTest::addColumn<QString>("where");  // the same selection, as a statement's condition
    QTest::addColumn<QList<int>>("ids");

    // No value, then the empty text; accents and case folded; ñ after every n-word, before o.
    QTest::newRow("authors") << "" << "Autor" << ""
                             << QList<int>{6, 8, 3, 9, 12, 1, 10, 5, 11, 4, 7, 2};
    // Not a plain reversal of the ascending list. Álvarez (3) and alvarez (9) tie, and both
    // directions keep 3 before 9 as stored. The exact reverse would put 9 first.
    QTest::newRow("authors, descending, ties as stored") << "" << "-Autor" << ""
                                                         << QList<int>{2, 7, 4, 11, 5, 10, 1, 12, 3, 9, 8, 6};
    // The order field's case does not matter: "autor" yields the same order as "Autor".
    QTest::newRow("authors, field named in another case") << "" << "autor" << ""
                                                          << QList<int>{6, 8, 3, 9, 12, 1, 10, 5, 11, 4, 7, 2};
    // Ñúñez (4) is left out, so a pattern's n does not match ñ, even though other accents are
    // folded. Nuñez and nuño come before Nutria because ñ sorts before t.
    QTest::newRow("authors with a plain n") << "{Libros.Autor} like '*n*'" << "Autor" << "Autor like '*n*'"
                                            << QList<int>{1, 10, 5, 11};
    // Numbers inside a text by their value; equal keys keep the table's order.
    QTest::newRow("titles") << "" << "Título" << ""
                            << QList<int>{7, 8, 11, 4, 3, 12, 2, 10, 9, 5, 1, 6};
    // The match ignores case and "Tomo" matches "tomo*" with nothing after. Only 7 (no value) and
    // 8 (Índice) are dropped.
    QTest::newRow("by record number") << "{Libros.Título} like 'tomo*'" << "IdFicha" << "Título like 'tomo*'"
                                      << QList<int>{1, 2, 3, 4, 5, 6, 9, 10, 11, 12};
}

void RecordSelectionTest::ordersAsTheEngineDoes()
{
    QFETCH(QString, formula);
    QFETCH(QString, orderField);
    QFETCH(QString, where);
    QFETCH(QList<int>, ids);
    const std::shared_ptr<const jet::Table> table = authorsFixture();

    const auto parsed = parseSelectionFormula(formula);
    QVERIFY2(parsed.has_value(), qPrintable(parsed.error().message));
    // A leading '-' asks for descending order and is stripped before the name is used as a field.
    const bool descending = orderField.startsWith(u'-');
    const QString field = descending ? orderField.mid(1) : orderField;
    // Builds the sort spec as "+{Libros.Autor}" or "-{Libros.Autor}" and parses it as the screens'
    // sort list.
    const auto sort = parseSortFields({(descending ? u'-' : u'+') + QStringLiteral("{Libros.%1}").arg(field)});
    QVERIFY2(sort.has_value(), qPrintable(sort.error().message));
    const auto report = selectRecords(table, QStringLiteral("Libros"), parsed.value(), sort.value());
    QVERIFY2(report.has_value(), qPrintable(report.error().message));
    QCOMPARE(::ids(report.value()), ids);
    // The plain field-name overload is only given a field here, never a direction, so only
    // ascending rows check that both overloads agree.
    if (!descending) {
        const auto byFileOrder = selectRecords(table, QStringLiteral("Libros"), parsed.value(), field);
        QVERIFY2(byFileOrder.has_value(), qPrintable(byFileOrder.error().message));
        QCOMPARE(::ids(byFileOrder.value()), ids);
    }

    // For the "-Autor" row this gives "Select * from Libros order by Libros.Autor desc". For the
    // plain-n row it gives "Select * from Libros where Libros.Autor like '*n*' order by
    // Libros.Autor".
    const QString statement = QStringLiteral("Select * from Libros%1 order by Libros.%2%3")
                                  .arg(where.isEmpty() ? QString() : QStringLiteral(" where Libros.") + where, field,
                                       descending ? QStringLiteral(" desc") : QString());
    const core::Result<QList<int>> engine = engineIds(table, statement);
    QVERIFY2(engine.has_value(), qPrintable(engine.error().message));
    // The engine must produce the very list the report produced, which is the claim this test
    // guards.
    QCOMPARE(engine.value(), ids);
}

QTEST_GUILESS_MAIN(RecordSelectionTest)
#include "tst_record_selection.moc"
