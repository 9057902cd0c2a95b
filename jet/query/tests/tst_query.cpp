// Running statements: on small tables built here (each case shows one rule), then on the sample
// library, where the catalogue search's statements must return exactly these records.
#include "Database.h"
#include "LikeScan.h"
#include "Query.h"
#include "Statement.h"
#include "TableBuilder.h"

#include <QtTest>

#include <array>

using jet::ColumnType;

namespace {

// Books stored out of IdFicha order, with no-value cells, an empty text and accents.
std::shared_ptr<const jet::Table> books()
{
    using T = ColumnType;
    // The rows are stored in the order 57, 3, 12, 101, 88, 264, 16, and the "file order" rows
    // expect exactly this order. Autor is null for 88 and 264 and empty for 16. Año is null for
    // 88, "1a ed" is null for 3, and Precio is null for 101.
    return makeTable("Libros",
                     {{"IdFicha", T::Integer}, {"Autor", T::Text}, {"Título", T::Text}, {"Año", T::Text},
                      {"Firma", T::Bool}, {"1a ed", T::Text}, {"Precio", T::Real}},
                     {
                         {"57", "Montesquieu", "L'Esprit des lois", "1748", "1", "1748", "12.5"},
                         {"3", "Vasconcelos", "Historia de México", "1918", "0", std::nullopt, "100"},
                         {"12", "Humboldt", "Ensayo político", "1805", "1", "1805", "9.75"},
                         {"101", "ALAMÁN", "HISTORIA DE MEJICO", "1818", "0", "", std::nullopt},
                         {"88", std::nullopt, "Sin autor", std::nullopt, "0", "", "2"},
                         {"264", std::nullopt, "Años de niño", "s.f.", "1", "x", "-3"},
                         {"16", "", "Nino y año", "1890?", "0", "", "10"},
                     });
}

// Turns the row indices a query returns into their IdFicha values, in the query's order, so each
// case can be written as a list of ids.
QList<int> ids(const std::shared_ptr<const jet::Table>& table, const std::vector<int>& rows)
{
    QList<int> out;
    const int id = table->columnIndex(u"IdFicha");
    for (int row : rows)
        out << table->value(row, id).toInt();
    return out;
}

// Parses, prepares against the table, then runs. The first failure is passed on unchanged, so
// callers can compare its message. `run` gives the selected row indices in result order.
core::Result<QList<int>> run(const std::shared_ptr<const jet::Table>& table, const QString& source)
{
    const auto st = jet::Statement::parse(source);
    if (!st)
        return st.error();
    const auto query = jet::Query::prepare(st.value(), table);
    if (!query)
        return query.error();
    return ids(table, *query.value().run());
}

}  // namespace

// The first group runs statements on tables built in memory. The `sample` group opens the sample
// library file under VELK_TESTDATA.
class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void selects_data();
    void selects();
    void refusesUnknownNames_data();
    void refusesUnknownNames();
    void wholeTableOrderIsSharedNotRebuilt();
    void columnScanAgreesWithRowMatching();
    void searchInEveryTextFieldAgreesWithEachField_data();
    void searchInEveryTextFieldAgreesWithEachField();

    void sample_data();
    void sample();
    void sampleEmptyValueFindsEveryNonNull();
    void sampleBareTableKeepsFileOrder();
    void sampleErrors_data();
    void sampleErrors();
};

// Each row gives an optional where clause and an optional order clause, plus the expected IdFicha
// values in result order. The values come from the seven rows of books().
void TestQuery::selects_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<int>>("expected");
    const QString byId = "order by Libros.IdFicha";

    QTest::newRow("no condition, file order") << "" << "" << QList<int>{57, 3, 12, 101, 88, 264, 16};
    QTest::newRow("no condition, by id") << "" << byId << QList<int>{3, 12, 16, 57, 88, 101, 264};
    QTest::newRow("by id descending") << "" << "order by IdFicha desc" << QList<int>{264, 101, 88, 57, 16, 12, 3};
    // Año values holding "18" are 1918 (3), 1805 (12), "1890?" (16) and 1818 (101). 1748, "s.f."
    // and the null of 88 are left out.
    QTest::newRow("year 18") << "Libros.Año like '*18*'" << byId << QList<int>{3, 12, 16, 101};
    QTest::newRow("case and accents") << "Título like '*historia de mexico*'" << byId << QList<int>{3};
    QTest::newRow("accent in value") << "Autor like '*alamán*'" << byId << QList<int>{101};
    QTest::newRow("enye apart from n") << "Título like '*niño*'" << byId << QList<int>{264};
    QTest::newRow("n apart from enye") << "Título like '*nino*'" << byId << QList<int>{16};
    // '**' accepts every text, including the empty Autor of 16. The nulls of 88 and 264 are still
    // left out.
    QTest::newRow("empty pattern: every value, no null") << "Autor like '**'" << byId << QList<int>{3, 12, 16, 57, 101};
    // Only Montesquieu (57), Humboldt (12) and the empty text (16) lack an "a". The null authors
    // stay out even under `not`.
    QTest::newRow("not like leaves nulls out") << "Autor not like '*a*'" << byId << QList<int>{12, 16, 57};
    // For null authors the `like` is unknown, and `not` of unknown is still unknown, so 88 and 264
    // are not returned.
    QTest::newRow("not of unknown stays unknown") << "not (Autor like '*zz*')" << byId << QList<int>{3, 12, 16, 57, 101};
    // For 88 both sides are unknown. For 264 the author is unknown and "s.f." is false, so the
    // `or` stays unknown and the row stays out.
    QTest::newRow("or with unknown") << "Autor like '*zz*' or Año like '*18*'" << byId << QList<int>{3, 12, 16, 101};
    QTest::newRow("is null") << "Autor is null" << byId << QList<int>{88, 264};
    QTest::newRow("is not null") << "Libros.Autor is not null" << byId << QList<int>{3, 12, 16, 57, 101};
    // Square brackets quote a field name containing a space. Row 3 holds a null and 264 holds "x",
    // so only the three empty texts match.
    QTest::newRow("empty text is not null") << "[1a ed] = ''" << byId << QList<int>{16, 88, 101};
    QTest::newRow("? one char") << "Año like '18?5'" << byId << QList<int>{12};
    // Four digits exactly: "1890?" is five characters and "s.f." has none.
    QTest::newRow("# digits only") << "Año like '####'" << byId << QList<int>{3, 12, 57, 101};
    QTest::newRow("[!0-9] first") << "Año like '[!0-9]*'" << byId << QList<int>{264};
    QTest::newRow("doubled apostrophe") << "Título like '*L''Esprit*'" << byId << QList<int>{57};
    // The integer is matched through its text: 12, 16 and 101 begin with "1".
    QTest::newRow("number through its text") << "IdFicha like '1*'" << byId << QList<int>{12, 16, 101};
    QTest::newRow("numeric equality") << "IdFicha = 12" << byId << QList<int>{12};
    // The comparison is numeric, so 101 and 264 are left out although "101" and "264" sort before
    // "57" as texts.
    QTest::newRow("numeric, not text, order") << "IdFicha < 57" << byId << QList<int>{3, 12, 16};
    QTest::newRow("numeric range") << "IdFicha >= 16 and IdFicha <= 88" << byId << QList<int>{16, 57, 88};
    // 12.5, 100 and 10 exceed 9.8. The 9.75 of row 12 does not, and the null Precio of 101 drops
    // out.
    QTest::newRow("real numbers") << "Precio > 9.8" << byId << QList<int>{3, 16, 57};
    QTest::newRow("negative number") << "Precio < -1" << byId << QList<int>{264};
    QTest::newRow("text comparison folds") << "Autor = 'humboldt'" << byId << QList<int>{12};
    // A text comparison using the collation: "1748" comes before "1800", "1890?" after it by
    // numeric value, and "s.f." after it because digits come before letters.
    QTest::newRow("text comparison on text field") << "Año < '1800'" << byId << QList<int>{57};
    // Only 1805 itself and the null year of 88 are missing. "s.f." is unequal and stays.
    QTest::newRow("not equal leaves nulls out") << "Año <> '1805'" << byId << QList<int>{3, 16, 57, 101, 264};
    // The rows whose Firma cell was built from "1" are the ones that compare equal to true.
    QTest::newRow("yes/no as the engine's -1") << "Firma = true" << byId << QList<int>{12, 57, 264};
    QTest::newRow("yes/no false") << "Firma = 0" << byId << QList<int>{3, 16, 88, 101};
    QTest::newRow("nothing matches") << "Título like 'zzz'" << byId << QList<int>{};
    // The null authors come first, 264 before 88 by IdFicha desc. Next comes the empty text (16),
    // then the folded names alaman, humboldt, montesquieu and vasconcelos.
    QTest::newRow("order by text, nulls first, ties stable") << "" << "order by Autor, IdFicha desc"
                                                             << QList<int>{264, 88, 16, 101, 12, 57, 3};
    QTest::newRow("the same order, narrowed") << "Año like '*18*'" << "order by Autor, IdFicha desc"
                                              << QList<int>{16, 101, 12, 3};
    // The years are ordered by value, so "1890?" lands between 1918 and 1818.
    QTest::newRow("order by year text desc") << "Año like '1*'" << "order by Año desc"
                                             << QList<int>{3, 16, 101, 12, 57};
}

void TestQuery::selects()
{
    QFETCH(QString, where);
    QFETCH(QString, order);
    QFETCH(QList<int>, expected);
    const QString source = "select * from Libros" + (where.isEmpty() ? QString() : " where " + where)
                         + (order.isEmpty() ? QString() : u' ' + order);
    const auto result = run(books(), source);
    QVERIFY2(result.has_value(), qPrintable(result.error().message));
    QCOMPARE(result.value(), expected);
}

// Positions count characters from 1 in the statement. "select * from Libros where " is 27
// characters, so the field starts at 28. In the order clause the field starts at 31. For the bad
// pattern, 40 is the opening quote of the literal, with "Título" counted as six characters. The
// "posición 2" inside the message counts within the pattern.
void TestQuery::refusesUnknownNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown field") << "select * from Libros where Libros.Editor like '*x*'"
                                   << "Error en la instrucción, posición 28: la tabla «Libros» no tiene el campo «Editor».";
    QTest::newRow("unknown order field") << "select * from Libros order by Libros.Id"
                                         << "Error en la instrucción, posición 31: la tabla «Libros» no tiene el campo «Id».";
    QTest::newRow("other table") << "select * from Libros where Revistas.Año2 like '*18*'"
                                 << "Error en la instrucción, posición 28: la tabla «Revistas» de «Revistas.Año2» no es "
                                    "la tabla «Libros» de la consulta.";
    QTest::newRow("bad pattern") << "select * from Libros where Título like '*[abc*'"
                                 << "Error en la instrucción, posición 40: Patrón no válido «*[abc*»: falta «]» que "
                                    "cierre el «[» de la posición 2.";
}

// The error from parse or prepare must carry exactly this message.
void TestQuery::refusesUnknownNames()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const auto result = run(books(), source);
    QVERIFY(!result.has_value());
    QCOMPARE(result.error().message, message);
}

void TestQuery::wholeTableOrderIsSharedNotRebuilt()
{
    // Resetting to the whole table, as every search does first, hands out the table's one order.
    const auto table = books();
    const auto st = jet::Statement::parse(u"Select * from Libros order by Libros.IdFicha");
    const auto query = jet::Query::prepare(st.value(), table);
    QVERIFY(query.has_value());
    const auto first = query.value().run();
    const auto second = query.value().run();
    // Both runs return one and the same row list, compared by address.
    QCOMPARE(first.get(), second.get());
    // Column 0 is IdFicha in books(), so the list is the table's own ascending order of that
    // column.
    QCOMPARE(first.get(), table->ascendingOrder(0).get());
}

void TestQuery::columnScanAgreesWithRowMatching()
{
    // The whole-arena search must find exactly the rows that row-by-row matching finds: hits that
    // run across two rows do not count, no-value and empty rows never match.
    jet::Column col;
    col.name = "c";
    // Adjacent rows would spell longer texts if the cells were read as one run. "ab" followed by
    // "c" gives "abc", and "a" followed by "bcab" gives "abcab". Yet "*abc*" may hit only rows 4
    // and 11 ("ABC" after folding). The nulls and the empty text at rows 2, 3 and 6 must never
    // match.
    std::vector<Cell> cells = {"ab", "c", std::nullopt, "", "abc", "bc", std::nullopt, "xab", "cab",
                                     "ca", "b", "ABC", "a", "bcab"};
    for (const Cell& c : cells)
        c ? col.cells.append(*c) : col.cells.appendNull();
    // Then many rows, so that hits far apart and close together are both mapped to their rows.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The top four bits give 0–15. A value of 15 becomes a null cell; otherwise the length is
        // 0–14, which includes empty texts.
        const int length = int(seed >> 28);
        if (length == 15) {
            col.cells.appendNull();
            cells.push_back(std::nullopt);
            continue;
        }
        std::string text;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Two bits of the seed pick one of "a", "b", "c" and "x".
            text += "abcx"[(seed >> 20) & 3];
        }
        col.cells.append(text);
        cells.push_back(text);
    }
    std::vector<jet::Column> cols;
    cols.push_back(std::move(col));
    const jet::Table table("T", std::move(cols));
    // The search runs over the table's folded copy of column 0, not over the raw cells.
    const jet::TextColumn& folded = table.folded(0);
    for (const QString pattern : {"*bc*", "*b*", "*ab*", "*abc*", "*c*", "*a*", "*cab*", "*x*", "*xxxxx*", "*cxa*"}) {
        const auto compiled = jet::LikePattern::compile(pattern);
        QVERIFY(compiled.has_value());
        // The result holds one bit per row, set where the folded cell matches the compiled
        // program.
        const jet::RowBits bits = jet::rowsMatching(compiled.value().program(), folded);
        for (std::size_t row = 0; row < cells.size(); ++row) {
            // A null row is expected never to match. Every other row is expected to agree with
            // matching its own text alone.
            const bool expected = cells[row] && compiled.value().matches(QString::fromStdString(*cells[row]));
            QVERIFY2(bits.test(row) == expected, qPrintable(QStringLiteral("%1, row %2").arg(pattern).arg(row)));
        }
    }
}

// A text looked for in every text field at once (an `or` over all of them, which the engine
// answers from the table's search text) and after another condition (decided only on the rows
// that condition left, row by row when they are few): the rows are those where some field,
// matched alone, holds it.
void TestQuery::searchInEveryTextFieldAgreesWithEachField_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("first");  // a condition before the search, or none
    // "*x\ny*" needs a line break inside one cell, "*ba n*" a space, "**" any non-null value, and
    // "*zzz*" matches nothing. The id conditions split the 400 rows into 20 and 380, and the Uno
    // condition narrows by a text search first.
    for (const char* pattern : {"*ab*", "*ñ*", "*n*", "*ba n*", "*x\ny*", "*a?c*", "**", "*zzz*"})
        for (const char* first : {"", "IdFicha < 20", "IdFicha >= 20", "Uno like '*a*'"})
            QTest::addRow("%s after «%s»", pattern, first) << QString::fromUtf8(pattern) << QString::fromUtf8(first);
}

void TestQuery::searchInEveryTextFieldAgreesWithEachField()
{
    QFETCH(QString, pattern);
    QFETCH(QString, first);
    // Three text fields and a number, cells drawn from a few letters, line breaks and no values.
    std::vector<jet::Column> cols{{"IdFicha", ColumnType::Integer, {}}, {"Uno", ColumnType::Text, {}},
                                  {"Dos", ColumnType::Text, {}}, {"Tres", ColumnType::Text, {}}};
    std::vector<std::array<std::optional<std::string>, 3>> cells;
    std::uint32_t seed = 1818;
    // The value returned is the seed after one step, shifted right by 16, so the low bits of the
    // step are not used.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const char* const pieces[] = {"a", "b", "c", "n", "ñ", "Ñ", " ", "\n", "x", "y"};
    for (int row = 0; row < 400; ++row) {
        // IdFicha equals the row number, so the ids the query returns can be compared with row
        // indices directly.
        cols[0].cells.append(std::to_string(row));
        auto& texts = cells.emplace_back();
        for (std::size_t c = 0; c < 3; ++c) {
            // About one cell in seven is null.
            if (next() % 7 == 0) {
                cols[c + 1].cells.appendNull();
                continue;
            }
            std::string text;
            for (int k = int(next() % 6); k > 0; --k)
                text += pieces[next() % 10];
            cols[c + 1].cells.append(text);
            texts[c] = text;
        }
    }
    const auto table = std::make_shared<const jet::Table>("T", std::move(cols));

    // Any apostrophe is doubled so the pattern stays one literal inside the statement.
    const QString escaped = QString(pattern).replace(u'\'', QStringLiteral("''"));
    const QString search = QStringLiteral("(Uno like '%1' or Dos like '%1' or Tres like '%1')").arg(escaped);
    const QString where = first.isEmpty() ? search : first + QStringLiteral(" and ") + search;
    const auto result = run(table, QStringLiteral("select * from T where %1").arg(where));
    QVERIFY2(result.has_value(), qPrintable(result.error().message));

    const auto compiled = jet::LikePattern::compile(pattern);
    QVERIFY(compiled.has_value());
    // Recomputes the condition placed before the search, straight from the row number or the Uno
    // cell, without the engine's statement.
    const auto firstHolds = [&](int row) {
        if (first.isEmpty())
            return true;
        if (first == u"IdFicha < 20")
            return row < 20;
        if (first == u"IdFicha >= 20")
            return row >= 20;
        const auto& uno = cells[std::size_t(row)][0];
        return uno && jet::LikePattern::compile(u"*a*").value().matches(QString::fromStdString(*uno));
    };
    QList<int> expected;
    for (int row = 0; row < int(cells.size()); ++row) {
        bool found = false;
        // A row counts when at least one of its three fields is non-null and matches on its own.
        for (const auto& text : cells[std::size_t(row)])
            found = found || (text && compiled.value().matches(QString::fromStdString(*text)));
        if (found && firstHolds(row))
            expected << row;
    }
    QCOMPARE(result.value(), expected);
}

namespace {

// Reads IdFicha from each record, in the record set's order.
QList<int> idsOf(const jet::RecordSet& rs)
{
    QList<int> found;
    const int id = rs.fieldIndex(u"IdFicha");
    for (int r = 0; r < rs.recordCount(); ++r)
        found << rs.value(r, id).toInt();
    return found;
}

// The table name goes into both the from clause and the order by, so every case comes back sorted
// by IdFicha.
QString search(const QString& table, const QString& condition)
{
    return QStringLiteral("Select * from %1 where %2 order by %1.IdFicha").arg(table, condition);
}

}  // namespace

// The sample library: the catalogue search's own statements, and exactly the records they must
// return (read off the fixture's rows; the comments name the cases its README lists).
void TestQuery::sample_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<int>>("expected");

    // 1805 → 12, 1818 → 101, 1918 → 3, 1890? → 95; not 1772 (45), 1975 (245), s.f. (264), NULL (88).
    QTest::newRow("year 18") << search("Libros", "Libros.Año like '*18*'")
                             << QList<int>{3,   5,   7,   9,   12,  14,  22,  36,  42,  48,  54,  57,  61,
                                           73,  84,  95,  101, 107, 109, 120, 128, 133, 145, 171, 176, 187,
                                           190, 222, 230, 250, 258, 283, 292, 301, 311, 316, 354, 402};
    QTest::newRow("madrid in small letters")
        << search("Libros", "Libros.Lugar like '*madrid*'")
        << QList<int>{12, 19, 27, 31, 36, 45, 66, 70, 109, 118, 181, 205, 210, 214, 283, 402};
    // Every id here also appears in the "year 18" list above, as an `and` with that condition
    // requires.
    QTest::newRow("title and year")
        << search("Libros", "Libros.Título like '*historia*' and Libros.Año like '*18*'")
        << QList<int>{7, 190, 230, 250, 301, 354};
    QTest::newRow("accents ignored") << search("Libros", "Libros.Título like '*mexico*'") << QList<int>{99, 230, 250};
    QTest::newRow("ñ kept") << search("Libros", "Libros.Título like '*españa*'")
                            << QList<int>{31, 48, 145, 190, 205, 354};
    // No title spelled with "n" in place of "ñ" is found.
    QTest::newRow("ñ is not n") << search("Libros", "Libros.Título like '*espana*'") << QList<int>{};
    // The uppercase, accented pattern must fold to the same text as the stored title.
    QTest::newRow("greek title") << search("Libros", "Libros.Título like '*ΙΛΙΆΣ*'") << QList<int>{138};
    QTest::newRow("Œ") << search("Libros", "Libros.Título like '*oeuvres*'") << QList<int>{120};
    QTest::newRow("apostrophe doubled") << search("Libros", "Libros.Título like '*L''Esprit*'") << QList<int>{57};
    QTest::newRow("? keeps its meaning") << search("Libros", "Libros.Título like '*Qu? es el arte*'")
                                         << QList<int>{214};
    // "(" is matched literally, and the four `#` then need four digits in a row after it.
    QTest::newRow("# keeps its meaning") << search("Libros", "Libros.Título like '*(####*'") << QList<int>{16, 240};
    QTest::newRow("# in brackets is itself") << search("Libros", "Libros.Título like '*[#]3*'") << QList<int>{333};
    // Every non-null year except "s.f." starts with "1", so only 264 is left. The null year of 88
    // is not returned.
    QTest::newRow("negated list, NULL left out") << search("Libros", "Libros.Año like '[!1]*'") << QList<int>{264};
    QTest::newRow("Nueva York") << search("Libros", "Libros.Lugar like '*nueva york*'") << QList<int>{5, 128};
    QTest::newRow("no author is null") << search("Libros", "Libros.Autor is null") << QList<int>{88, 163, 264};
    // The periodicals' year criterion searches Año2: 104 (NULL Año2) and 359, 390, 123 (18 only
    // in Año) are out, 299 (NULL Año, Año2 1895) is in.
    QTest::newRow("periodicals Año2")
        << search("Revistas", "Revistas.Año2 like '*18*'")
        << QList<int>{8, 39, 57, 63, 71, 91, 112, 150, 178, 201, 231, 240, 266, 284, 299, 327, 345};
    QTest::newRow("periodicals Año2 1936") << search("Revistas", "Revistas.Año2 like '*1936*'") << QList<int>{212, 359};
    QTest::newRow("periodical apostrophe") << search("Revistas", "Revistas.Título like '*L''Illustration*'")
                                           << QList<int>{366};
}

void TestQuery::sample()
{
    QFETCH(QString, source);
    QFETCH(QList<int>, expected);
    // Opens the library file and runs the statement on it. A failure carries its message into the
    // check.
    const auto set = jet::openRecordSource(VELK_TESTDATA "/velk-sample.mdb", source);
    QVERIFY2(set.has_value(), qPrintable(set.error().message));
    QCOMPARE(idsOf(set.value()), expected);
}

void TestQuery::sampleEmptyValueFindsEveryNonNull()
{
    // '**' is every record whose author holds a text (the empty text too), none whose author is NULL.
    const QString path = VELK_TESTDATA "/velk-sample.mdb";
    const auto all = jet::openRecordSource(path, "Select * from Libros order by Libros.IdFicha");
    const auto any = jet::openRecordSource(path, search("Libros", "Libros.Autor like '**'"));
    QVERIFY(all.has_value() && any.has_value());
    QList<int> expected = idsOf(all.value());
    // The 66 records sorted by IdFicha come out in ascending order.
    QCOMPARE(expected.size(), 66);
    QVERIFY(std::is_sorted(expected.begin(), expected.end()));
    // `removeOne` is true only when the id was present, so each author-less record must be among
    // the 66.
    for (int noAuthor : {88, 163, 264})
        QVERIFY(expected.removeOne(noAuthor));
    QCOMPARE(idsOf(any.value()), expected);
}

void TestQuery::sampleBareTableKeepsFileOrder()
{
    // A bare table name as the source gives the records in file order. The first five ids are the
    // order books() copies.
    const auto set = jet::openRecordSource(VELK_TESTDATA "/velk-sample.mdb", "Libros");
    QVERIFY2(set.has_value(), qPrintable(set.error().message));
    const int id = set.value().fieldIndex(u"IdFicha");
    QCOMPARE(set.value().recordCount(), 66);
    QList<int> firstIds;
    for (int r = 0; r < 5; ++r)
        firstIds << set.value().value(r, id).toInt();
    QCOMPARE(firstIds, (QList<int>{57, 3, 12, 101, 88}));
}

// Only part of each message is checked: the name or text it must mention.
void TestQuery::sampleErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unknown table") << "Select * from Libro order by Libro.IdFicha" << "Libro";
    QTest::newRow("unknown bare table") << "Librería" << "Librería";
    QTest::newRow("books have no Año2")
        << "Select * from Libros where Libros.Año2 like '*18*' order by Libros.IdFicha" << "«Año2»";
    // The literal closes at the apostrophe after "L", so the message names the "Esprit" that
    // follows it.
    QTest::newRow("apostrophe not doubled")
        << "Select * from Libros where Libros.Título like '*L'Esprit*' order by Libros.IdFicha" << "«Esprit»";
}

void TestQuery::sampleErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, mentions);
    const auto set = jet::openRecordSource(VELK_TESTDATA "/velk-sample.mdb", source);
    QVERIFY(!set.has_value());
    QVERIFY2(set.error().message.contains(mentions), qPrintable(set.error().message));
}

// The tests need an event loop but no windows, so a non-GUI application object is created.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
