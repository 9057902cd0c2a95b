// The statement and the report filter, character for character, and what the engine and the
// report engine make of them.
#include "QueryBuilder.h"
#include "SelectionFormula.h"
#include "Statement.h"
#include "TableCache.h"

#include <QTest>

using namespace catalog;

namespace {
// Any name other than "Libros" gives the periodicals profile.
const CatalogProfile& profileNamed(const QString& name)
{
    return name == "Libros" ? booksProfile() : periodicalsProfile();
}

// Position of the first criterion row whose caption matches, or -1 when none does. Captions such
// as "Año" are shared by both profiles.
int rowOf(const CatalogProfile& p, const QString& caption)
{
    for (std::size_t i = 0; i < p.criteria.size(); ++i)
        if (p.criteria[i].caption == caption)
            return int(i);
    return -1;
}

// The ticked criteria with their values; every other input holds `unticked`, which must add nothing.
std::vector<CriterionInput> inputs(const CatalogProfile& p, const QList<std::pair<QString, QString>>& ticked,
                                   const QString& unticked = QString())
{
    // Every row starts unticked holding `unticked`. Each ticked caption then overwrites its row
    // with the value, so a caption named twice keeps its last value. The result has one entry per
    // criterion row, in profile order, whatever order the captions were given in.
    std::vector<CriterionInput> in(p.criteria.size(), CriterionInput{false, unticked});
    for (const auto& [caption, value] : ticked) {
        const int row = rowOf(p, caption);
        Q_ASSERT(row >= 0);
        in[row] = {true, value};
    }
    return in;
}
}  // namespace

// Checks the text that buildQuery and its parts produce for the engine statement and for the
// report filter. It also feeds both back to their parsers, so neither side can be handed text it
// would refuse.
class QueryBuilderTest : public QObject {
    Q_OBJECT
private slots:
    void everyCriterionReachesTheEngineAndTheReports_data();
    void everyCriterionReachesTheEngineAndTheReports();
    void statementAndFilter_data();
    void statementAndFilter();
    void criteriaTheEngineWouldRefuse_data();
    void criteriaTheEngineWouldRefuse();
    void wordsAndOrderAfterTheCriteria_data();
    void wordsAndOrderAfterTheCriteria();
};

// The words of "Buscar en todo" and the order of the grid, written after the criteria: in the
// statement (read back by the engine) and in the filter and order the list report receives.
void QueryBuilderTest::wordsAndOrderAfterTheCriteria_data()
{
    // sortField names the grid column. A leading "-" means descending and is stripped before the
    // SortChoice is built. sortFields is what the list report receives, each field with "+" or
    // "-".
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sortField");  // empty: no order chosen; "-Autor": descending
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("sortFields");
    // Runs of blanks split the typed text into words, with outer blanks dropped. Each word becomes
    // an or-group over both fields, and the groups are joined to the criteria with and. A field
    // with blanks is bracketed in the statement and written inside braces in the filter.
    QTest::newRow("two words, a field with blanks, an apostrophe") << "  paz   d'Or " << ""
        << "Select * from Libros where Libros.Año like '*18*' and (Libros.Autor like '*paz*' or Libros.[Colección y Núm] "
           "like '*paz*') and (Libros.Autor like '*d''Or*' or Libros.[Colección y Núm] like '*d''Or*') order by Libros.IdFicha"
        << "{Libros.Año} like '*18*' and ({Libros.Autor} like '*paz*' or {Libros.Colección y Núm} like '*paz*') and "
           "({Libros.Autor} like '*d''Or*' or {Libros.Colección y Núm} like '*d''Or*')"
        << QStringList{};
    // In these words an unclosed "[" is written as "[[]", which matches a literal "[", while "#"
    // and "?" are kept as pattern characters. Criteria instead refuse an unclosed "[".
    QTest::newRow("an unclosed bracket as written, pattern characters kept") << "[19 18#?" << ""
        << "Select * from Libros where Libros.Año like '*18*' and (Libros.Autor like '*[[]19*' or Libros.[Colección y Núm] "
           "like '*[[]19*') and (Libros.Autor like '*18#?*' or Libros.[Colección y Núm] like '*18#?*') order by Libros.IdFicha"
        << "{Libros.Año} like '*18*' and ({Libros.Autor} like '*[[]19*' or {Libros.Colección y Núm} like '*[[]19*') and "
           "({Libros.Autor} like '*18#?*' or {Libros.Colección y Núm} like '*18#?*')"
        << QStringList{};
    // A descending order on a column is followed by ascending IdFicha, so records with equal
    // values keep record-number order. When the chosen column is IdFicha itself, it is not
    // repeated.
    QTest::newRow("an order, ties by record number") << "" << "-Colección y Núm"
        << "Select * from Libros where Libros.Año like '*18*' order by Libros.[Colección y Núm] desc, Libros.IdFicha"
        << "{Libros.Año} like '*18*'" << QStringList{"-{Libros.Colección y Núm}", "+{Libros.IdFicha}"};
    QTest::newRow("by record number") << "" << "IdFicha"
        << "Select * from Libros where Libros.Año like '*18*' order by Libros.IdFicha"
        << "{Libros.Año} like '*18*'" << QStringList{"+{Libros.IdFicha}"};
}

void QueryBuilderTest::wordsAndOrderAfterTheCriteria()
{
    QFETCH(QString, typed);
    QFETCH(QString, sortField);
    const CatalogProfile& p = booksProfile();
    // The words are appended after the year criterion, which is why every expected statement
    // starts with the Año condition.
    std::vector<ContainsCondition> conditions = searchConditions(p, inputs(p, {{"Año", "18"}}));
    const std::vector<ContainsCondition> words =
        everywhereConditions(p.table, {QStringLiteral("Autor"), QStringLiteral("Colección y Núm")}, typed);
    conditions.insert(conditions.end(), words.begin(), words.end());
    std::optional<SortChoice> sort;
    // For "-Colección y Núm" this builds field "Colección y Núm" with descending true. Without a
    // prefix the order is ascending.
    if (!sortField.isEmpty())
        sort = SortChoice{sortField.startsWith(u'-') ? sortField.mid(1) : sortField, sortField.startsWith(u'-')};

    const QString statement = statementText(p, conditions, sort);
    QTEST(statement, "statement");
    QTEST(filterText(conditions), "filter");
    QTEST(reportSortFields(p, sort), "sortFields");
    // Parsing back proves the bracketed field names, doubled quotes and "[[]" are all accepted by
    // the engine and by the report engine.
    QVERIFY2(jet::Statement::parse(statement).has_value(), qPrintable(jet::Statement::parse(statement).error().message));
    QVERIFY2(reports::parseSelectionFormula(filterText(conditions)).has_value(), "filter refused");
}

// Every criterion of both screens, ticked alone: the engine reads its statement as a `like` on
// the criterion's own field of the screen's table, the report engine reads its filter as the same
// condition, and the sample library's table has that field.
void QueryBuilderTest::everyCriterionReachesTheEngineAndTheReports_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("row");
    // One data row for each criterion of each profile, named after screen and caption. A criterion
    // added to a profile is covered without touching the test.
    for (const QString screen : {"Libros", "Revistas"}) {
        const CatalogProfile& p = profileNamed(screen);
        for (std::size_t i = 0; i < p.criteria.size(); ++i)
            QTest::addRow("%s %s", qPrintable(screen), qPrintable(p.criteria[i].caption)) << screen << int(i);
    }
}

void QueryBuilderTest::everyCriterionReachesTheEngineAndTheReports()
{
    QFETCH(QString, screen);
    QFETCH(int, row);
    const CatalogProfile& p = profileNamed(screen);
    const CriterionRow& criterion = p.criteria[std::size_t(row)];
    // Value-initialised inputs are all unticked, so only `row` adds a condition. Its value has
    // leading blanks, an apostrophe and "#". After parsing, the value reads "*d'Or #*": blanks
    // dropped, apostrophe undoubled, "#" kept.
    std::vector<CriterionInput> in(p.criteria.size());
    in[std::size_t(row)] = {true, "  d'Or #"};
    const Query q = buildQuery(p, in);

    const auto statement = jet::Statement::parse(q.statement);
    QVERIFY2(statement.has_value(), qPrintable(statement.error().message));
    // The statement must select from the table named like the screen, with one like condition on
    // the criterion's own field, not on its caption. On periodicals, "Año" maps to Año2.
    QCOMPARE(statement.value().table, screen);
    QVERIFY(statement.value().hasCondition);
    const jet::Condition& condition = statement.value().condition;
    QCOMPARE(condition.kind, jet::Condition::Kind::Like);
    QCOMPARE(condition.field.field, criterion.field);
    QCOMPARE(condition.value.text, QString("*d'Or #*"));
    // The only ordering is IdFicha, which buildQuery adds even when no sort is chosen.
    QCOMPARE(statement.value().orderBy.size(), std::size_t(1));
    QCOMPARE(statement.value().orderBy.front().field.field, QString("IdFicha"));

    const auto filter = reports::parseSelectionFormula(q.filter);
    QVERIFY2(filter.has_value(), qPrintable(filter.error().message));
    // The parsed filter must hold exactly one outer entry containing exactly one condition: the
    // like on the same table, field and pattern as the statement.
    QCOMPARE(filter.value().terms.size(), 1);
    QCOMPARE(filter.value().terms.first().size(), 1);
    const reports::FormulaCondition& formula = filter.value().terms.first().first();
    QCOMPARE(formula.kind, reports::FormulaCondition::Kind::Like);
    QCOMPARE(formula.field.table, screen);
    QCOMPARE(formula.field.field, criterion.field);
    QCOMPARE(formula.pattern, QString("*d'Or #*"));

    // The field must exist in the sample library's table, or the statement would parse but fail
    // when it runs.
    const auto table = jet::loadTable(QStringLiteral(VELK_TESTDATA "/velk-sample.mdb"), screen);
    QVERIFY2(table.has_value(), qPrintable(table.error().message));
    QVERIFY(table.value()->columnIndex(criterion.field) >= 0);
}

// Each row gives the ticked captions with their values and the exact statement and filter
// expected. In the worked example, "  historia" loses its leading blanks to give '*historia*' and
// "18" gives '*18*'. The two are joined by and, in profile order, followed by the IdFicha order.
void QueryBuilderTest::statementAndFilter_data()
{
    using Ticks = QList<std::pair<QString, QString>>;
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Ticks>("ticked");
    QTest::addColumn<QString>("unticked");  // what the other inputs hold
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("filter");

    QTest::newRow("worked example") << "Libros" << Ticks{{"Título", "  historia"}, {"Año", "18"}} << ""
        << "Select * from Libros where Libros.Título like '*historia*' and Libros.Año like '*18*' order by Libros.IdFicha"
        << "{Libros.Título} like '*historia*' and {Libros.Año} like '*18*'";
    QTest::newRow("no criterion, books") << "Libros" << Ticks{} << ""
        << "Select * from Libros order by Libros.IdFicha" << "";
    QTest::newRow("no criterion, periodicals") << "Revistas" << Ticks{} << ""
        << "Select * from Revistas order by Revistas.IdFicha" << "";
    QTest::newRow("year alone") << "Libros" << Ticks{{"Año", "18"}} << ""
        << "Select * from Libros where Libros.Año like '*18*' order by Libros.IdFicha"
        << "{Libros.Año} like '*18*'";
    QTest::newRow("periodicals year searches Año2") << "Revistas" << Ticks{{"Año", "1936"}} << ""
        << "Select * from Revistas where Revistas.Año2 like '*1936*' order by Revistas.IdFicha"
        << "{Revistas.Año2} like '*1936*'";
    QTest::newRow("last row first ticked") << "Revistas" << Ticks{{"Idioma", "Francés"}, {"Año", "18"}} << ""
        << "Select * from Revistas where Revistas.Idioma like '*Francés*' and Revistas.Año2 like '*18*' order by Revistas.IdFicha"
        << "{Revistas.Idioma} like '*Francés*' and {Revistas.Año2} like '*18*'";
    // The ticks are listed backwards, yet conditions come out in profile row order. The caption
    // "Materia" searches the field Disciplina.
    QTest::newRow("all six in table order") << "Libros"
        << Ticks{{"Año", "1"}, {"Idioma", "e"}, {"Materia", "d"}, {"Lugar", "c"}, {"Título", "b"}, {"Autor", "a"}} << ""
        << "Select * from Libros where Libros.Autor like '*a*' and Libros.Título like '*b*' and Libros.Lugar like '*c*'"
           " and Libros.Disciplina like '*d*' and Libros.Idioma like '*e*' and Libros.Año like '*1*' order by Libros.IdFicha"
        << "{Libros.Autor} like '*a*' and {Libros.Título} like '*b*' and {Libros.Lugar} like '*c*'"
           " and {Libros.Disciplina} like '*d*' and {Libros.Idioma} like '*e*' and {Libros.Año} like '*1*'";
    QTest::newRow("leading blanks go, trailing stay") << "Libros" << Ticks{{"Autor", "   Paz  "}} << ""
        << "Select * from Libros where Libros.Autor like '*Paz  *' order by Libros.IdFicha"
        << "{Libros.Autor} like '*Paz  *'";
    // A value of blanks only trims to nothing, so the pattern is '**'. That still matches every
    // non-null value, and no row is dropped.
    QTest::newRow("blank value is two asterisks") << "Libros" << Ticks{{"Lugar", "   "}} << ""
        << "Select * from Libros where Libros.Lugar like '**' order by Libros.IdFicha"
        << "{Libros.Lugar} like '**'";
    QTest::newRow("pattern characters kept") << "Libros" << Ticks{{"Título", "d?n #"}} << ""
        << "Select * from Libros where Libros.Título like '*d?n #*' order by Libros.IdFicha"
        << "{Libros.Título} like '*d?n #*'";
    QTest::newRow("apostrophe stays inside the quotes") << "Libros" << Ticks{{"Título", "L'Esprit"}} << ""
        << "Select * from Libros where Libros.Título like '*L''Esprit*' order by Libros.IdFicha"
        << "{Libros.Título} like '*L''Esprit*'";
    // Every typed quote is doubled, so the whole value stays one string literal inside the like.
    QTest::newRow("typed quote cannot end the statement") << "Revistas" << Ticks{{"Título", "x' or 'a'='a"}} << ""
        << "Select * from Revistas where Revistas.Título like '*x'' or ''a''=''a*' order by Revistas.IdFicha"
        << "{Revistas.Título} like '*x'' or ''a''=''a*'";
    // Every unticked row holds "Cervantes", which must appear nowhere.
    QTest::newRow("unticked rows add nothing") << "Libros" << Ticks{{"Título", "Quijote"}} << "Cervantes"
        << "Select * from Libros where Libros.Título like '*Quijote*' order by Libros.IdFicha"
        << "{Libros.Título} like '*Quijote*'";
}

void QueryBuilderTest::statementAndFilter()
{
    using Ticks = QList<std::pair<QString, QString>>;
    QFETCH(QString, screen);
    QFETCH(Ticks, ticked);
    QFETCH(QString, unticked);
    const CatalogProfile& p = profileNamed(screen);
    // buildQuery gives both texts at once, so statement and filter always come from the same
    // inputs.
    const Query q = buildQuery(p, inputs(p, ticked, unticked));
    QFETCH(QString, statement);
    QCOMPARE(q.statement, statement);
    QFETCH(QString, filter);
    QCOMPARE(q.filter, filter);
}

void QueryBuilderTest::criteriaTheEngineWouldRefuse_data()
{
    using Ticks = QList<std::pair<QString, QString>>;
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Ticks>("ticked");
    QTest::addColumn<QString>("message");  // empty: accepted
    // An empty message means the criteria must be accepted. The message quotes the value exactly
    // as typed, leading blanks included. When several values are refused, only the first in
    // profile row order is reported.
    QTest::newRow("unclosed list in the year") << "Libros" << Ticks{{"Año", "[19"}}
        << "El criterio «Año» no es válido: en «[19» falta el «]» que cierre el «[».";
    QTest::newRow("reversed range in the title") << "Libros" << Ticks{{"Título", "[z-a]rte"}}
        << "El criterio «Título» no es válido: en «[z-a]rte» el intervalo «z-a» va de mayor a menor.";
    QTest::newRow("quoted as typed") << "Revistas" << Ticks{{"Lugar", "  Par[is"}}
        << "El criterio «Lugar» no es válido: en «  Par[is» falta el «]» que cierre el «[».";
    QTest::newRow("the first refused of two") << "Libros" << Ticks{{"Autor", "ok"}, {"Materia", "[a"}, {"Idioma", "[b"}}
        << "El criterio «Materia» no es válido: en «[a» falta el «]» que cierre el «[».";
    QTest::newRow("well-formed patterns") << "Libros" << Ticks{{"Título", "[a-c]?# [!x]"}, {"Año", "18[0-9]"}} << "";
    QTest::newRow("an apostrophe and an empty value") << "Revistas" << Ticks{{"Título", "L'Illus"}, {"Idioma", ""}} << "";
}

void QueryBuilderTest::criteriaTheEngineWouldRefuse()
{
    using Ticks = QList<std::pair<QString, QString>>;
    QFETCH(QString, screen);
    QFETCH(Ticks, ticked);
    QFETCH(QString, message);
    const CatalogProfile& p = profileNamed(screen);
    std::vector<CriterionInput> in = inputs(p, ticked);
    // A value the engine would refuse counts only when its criterion is ticked.
    for (CriterionInput& input : in)
        if (!input.ticked)
            input.value = QStringLiteral("[sin cerrar");
    // checkCriteria validates the patterns without building a query. The screen uses it to report
    // a criterion before the engine sees the statement.
    const core::Result<void> checked = checkCriteria(p, in);
    QCOMPARE(checked.error().message, message);
    QCOMPARE(checked.has_value(), message.isEmpty());
    // What it accepts, the engine accepts.
    if (checked.has_value())
        QVERIFY2(jet::Statement::parse(buildQuery(p, in).statement).has_value(), "statement refused");
}

QTEST_MAIN(QueryBuilderTest)
#include "tst_querybuilder.moc"
