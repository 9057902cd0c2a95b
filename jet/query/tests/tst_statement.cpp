// Parsing record sources: bare table names, the statements of the catalogue search and the
// rest of the dialect, and the messages that refuse everything else.
#include "Statement.h"

#include <QtTest>

using jet::Condition;
using jet::Statement;

namespace {

// A compact rendering of a condition tree, to compare parses in one line.
QString render(const Condition& c)
{
    // Indexed by the integer value of c.op, so the order here has to follow the order of the
    // comparison operators in Condition; with any other order every comparison row would render
    // the wrong symbol.
    static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
    // Qualified as "Libros.Título" only when the parse kept a table name. Brackets are already
    // gone, so "[Libros].[1a ed]" renders as "Libros.1a ed".
    const auto field = [&] { return (c.field.table.isEmpty() ? QString() : c.field.table + u'.') + c.field.field; };
    // Texts always render between apostrophes, with inner quotes left single. So '*L''Esprit*'
    // renders as '*L'Esprit*', and a text written between double quotes also renders with
    // apostrophes.
    const auto value = [&] { return c.value.isNumber ? c.value.text : u'\'' + c.value.text + u'\''; };
    QStringList parts;
    switch (c.kind) {
    // The negation of like and of is null travels in the negated flag rather than in a Not node,
    // so "a not like 'x'" renders as the single word "notlike".
    case Condition::Kind::Like: return field() + (c.negated ? " notlike " : " like ") + value();
    case Condition::Kind::Compare: return field() + u' ' + QLatin1String(ops[int(c.op)]) + u' ' + value();
    case Condition::Kind::IsNull: return field() + (c.negated ? " notnull" : " null");
    // A Not node renders only its first child, the one it negates.
    case Condition::Kind::Not: return "not(" + render(c.children.front()) + u')';
    // And and Or list all their children at one level, so a flat chain renders as and(a, b, c)
    // rather than as nested pairs.
    case Condition::Kind::And:
    case Condition::Kind::Or:
        for (const Condition& child : c.children)
            parts << render(child);
        return (c.kind == Condition::Kind::And ? "and(" : "or(") + parts.join(", ") + u')';
    }
    // Reached only for a kind outside the switch; the empty string then fails the comparison in
    // parses.
    return {};
}

QString renderOrder(const Statement& st)
{
    QStringList keys;
    for (const auto& k : st.orderBy)
        keys << (k.field.table.isEmpty() ? QString() : k.field.table + u'.') + k.field.field + (k.descending ? " desc" : "");
    return keys.join(", ");
}

}  // namespace

// Each *_data slot fills a table with one row per case. The slot of the same name then runs once
// per row and reads the columns with QFETCH.
class TestStatement : public QObject {
    Q_OBJECT
private slots:
    void bareTables_data();
    void bareTables();
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void deepNestingIsRefusedNotCrashed();
    void longChainsStayFlat();
};

// A record source that is no statement is taken whole as a table name.
void TestStatement::bareTables_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("table");
    QTest::newRow("plain") << "Libros" << "Libros";
    // The blanks around the name are trimmed, including a line break.
    QTest::newRow("blanks around") << "  CatLib_Lugares \n" << "CatLib_Lugares";
    // The brackets are stripped, and the blank inside the name is kept.
    QTest::newRow("bracketed") << "[Nombre largo]" << "Nombre largo";
    QTest::newRow("accented") << "Umsätze" << "Umsätze";
    // The name begins with the letters of "select", yet it must still be read as a table and not
    // as the start of a statement.
    QTest::newRow("starts like select") << "Selecciones" << "Selecciones";
}

void TestStatement::bareTables()
{
    QFETCH(QString, source);
    QFETCH(QString, table);
    const auto st = Statement::parse(source);
    // On failure the parser's own message is shown, so a broken row tells where parsing stopped.
    QVERIFY2(st.has_value(), qPrintable(st.error().message));
    QVERIFY(st.value().isBareTable);
    QCOMPARE(st.value().table, table);
}

// An empty condition column means the statement has no where clause. An empty order column means
// it has no order by.
void TestStatement::parses_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("order");

    QTest::newRow("whole table ordered") << "Select * from Libros order by Libros.IdFicha" << "Libros" << ""
                                         << "Libros.IdFicha";
    // The shape the catalogue search produces: like conditions between stars, joined by and,
    // ordered by the record number.
    QTest::newRow("catalogue search")
        << "Select * from Libros where Libros.Título like '*historia*' and Libros.Año like '*18*' order by "
           "Libros.IdFicha"
        << "Libros" << "and(Libros.Título like '*historia*', Libros.Año like '*18*')" << "Libros.IdFicha";
    QTest::newRow("periodicals year")
        << "Select * from Revistas where Revistas.Año2 like '*18*' order by Revistas.IdFicha" << "Revistas"
        << "Revistas.Año2 like '*18*'" << "Revistas.IdFicha";
    // Inside a text, a doubled apostrophe stands for one apostrophe.
    QTest::newRow("doubled apostrophe")
        << "Select * from Libros where Libros.Título like '*L''Esprit*' order by Libros.IdFicha" << "Libros"
        << "Libros.Título like '*L'Esprit*'" << "Libros.IdFicha";
    // Two stars with nothing between them must still parse as a like condition.
    QTest::newRow("empty value") << "Select * from Libros where Libros.Autor like '**' order by Libros.IdFicha"
                                 << "Libros" << "Libros.Autor like '**'" << "Libros.IdFicha";
    // Keywords match in any case, and field names need no table.
    QTest::newRow("keywords in any case") << "SELECT * FROM Libros WHERE Autor LIKE 'x' ORDER BY IdFicha DESC"
                                          << "Libros" << "Autor like 'x'" << "IdFicha desc";
    QTest::newRow("no condition, no order") << "select * from Siglas" << "Siglas" << "" << "";
    // "Libros.*" is accepted in place of "*", and so is a closing semicolon.
    QTest::newRow("table star and semicolon") << "select Libros.* from Libros;" << "Libros" << "" << "";
    // Brackets let a name hold blanks or start with a digit, on the table part and on the field
    // part alike.
    QTest::newRow("bracketed names") << "select * from Libros where [Libros].[1a ed] = '1900' order by [Núm ed] asc, "
                                        "Libros.Año desc"
                                     << "Libros" << "Libros.1a ed = '1900'" << "Núm ed, Libros.Año desc";
    // Without brackets, a name may still start with a digit: "T.1a" is a field.
    QTest::newRow("leading digit, no blank") << "select * from T where T.1a = 1 and Año2 >= 1900"
                                             << "T" << "and(T.1a = 1, Año2 >= 1900)" << "";
    // The signs are checked here: "-2.5" keeps its minus and "+5" renders as 5.
    QTest::newRow("comparisons") << "select * from T where a=1 or b<>'x' or c<-2.5 or d>3 or e<=4 or f>=+5"
                                 << "T" << "or(a = 1, b <> 'x', c < -2.5, d > 3, e <= 4, f >= 5)" << "";
    // With and binding tighter, "a or b and c" groups as or(a, and(b, c)).
    QTest::newRow("and binds tighter than or") << "select * from T where a like 'x' or b like 'y' and c like 'z'"
                                               << "T" << "or(a like 'x', and(b like 'y', c like 'z'))" << "";
    // "is not null" becomes a negated IsNull, while "not (...)" becomes a Not node around the
    // parenthesised group.
    QTest::newRow("parentheses and not") << "select * from T where not (a like 'x' or b is null) and c is not null"
                                         << "T" << "and(not(or(a like 'x', b null)), c notnull)" << "";
    QTest::newRow("not like") << "select * from T where T.a not like '*x*'" << "T" << "T.a notlike '*x*'" << "";
    // true and false become the numbers -1 and 0, in any case.
    QTest::newRow("true and false") << "select * from T where Firma = true and Sello = False" << "T"
                                    << "and(Firma = -1, Sello = 0)" << "";
    // Double quotes also delimit a text, and inside one a doubled double quote stands for one.
    QTest::newRow("double quotes") << "select * from T where a like \"*x\"\"y*\"" << "T" << "a like '*x\"y*'" << "";
    QTest::newRow("line breaks") << "select *\r\nfrom T\r\nwhere a like 'x'\r\norder by b" << "T" << "a like 'x'"
                                 << "b";
}

void TestStatement::parses()
{
    QFETCH(QString, source);
    QFETCH(QString, table);
    QFETCH(QString, condition);
    QFETCH(QString, order);
    const auto st = Statement::parse(source);
    QVERIFY2(st.has_value(), qPrintable(st.error().message));
    QVERIFY(!st.value().isBareTable);
    QCOMPARE(st.value().table, table);
    // The condition is read only when hasCondition is set.
    QCOMPARE(st.value().hasCondition, !condition.isEmpty());
    if (st.value().hasCondition)
        QCOMPARE(render(st.value().condition), condition);
    QCOMPARE(renderOrder(st.value()), order);
}

// The messages are compared word for word, so any change to their wording must change these rows.
void TestStatement::refuses_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    // Positions count characters from 1. In "select * Libros" the L is the tenth character, hence
    // 10. The end of a statement is one past its last character, so "select * from" (13
    // characters) reports 14.
    const QString head = QStringLiteral("Error de sintaxis en la instrucción, posición ");

    // Input of blanks alone gets a message of its own, with no position.
    QTest::newRow("empty") << "   " << "El origen de registros está vacío: no nombra ninguna tabla ni instrucción.";
    // A title typed with an apostrophe closes the text early (the search passes values unchanged).
    QTest::newRow("single apostrophe in value")
        << "Select * from Libros where Libros.Título like '*L'Esprit*' order by Libros.IdFicha"
        << head + "51: se esperaba «and», «or», «order by» o el final de la instrucción y se encontró «Esprit».";
    // The report points at the end of the statement (52, one past its 51 characters) and also
    // names where the text opened (47).
    QTest::newRow("unclosed text") << "Select * from Libros where Libros.Título like '*abc"
                                   << head + "52: se esperaba «'» que cierre el texto abierto en la posición 47.";
    QTest::newRow("unclosed bracket") << "select * from Libros where [1a ed = 'x'"
                                      << head + "40: se esperaba «]» que cierre el nombre abierto en la posición 28.";
    QTest::newRow("missing from") << "select * Libros" << head + "10: se esperaba «from» y se encontró «Libros».";
    QTest::newRow("field list") << "select Autor from Libros" << head + "8: se esperaba «*» y se encontró «Autor».";
    QTest::newRow("no table") << "select * from" << head + "14: se esperaba un nombre de tabla y se encontró el final de la instrucción.";
    QTest::newRow("keyword as table") << "select * from where" << head + "15: se esperaba un nombre de tabla y se encontró «where».";
    // like takes only a quoted text, never a number.
    QTest::newRow("like needs a text") << "select * from T where a like 18"
                                       << head + "30: se esperaba un texto entre apóstrofos y se encontró «18».";
    QTest::newRow("no operator") << "select * from T where a 'x'"
                                 << head + "25: se esperaba «like», «is» o un operador de comparación y se encontró «'x'».";
    QTest::newRow("is without null") << "select * from T where a is 'x'"
                                     << head + "28: se esperaba «null» y se encontró «'x'».";
    QTest::newRow("unbalanced parenthesis") << "select * from T where (a like 'x'"
                                            << head + "34: se esperaba «)» y se encontró el final de la instrucción.";
    QTest::newRow("order without by") << "select * from T order IdFicha"
                                      << head + "23: se esperaba «by» y se encontró «IdFicha».";
    QTest::newRow("trailing words") << "select * from T order by a desc b"
                                    << head + "33: se esperaba «,», «asc», «desc» o el final de la instrucción y se encontró «b».";
    // After the table name only where, order by or the end may follow.
    QTest::newRow("text after table") << "select * from Libros Autor"
                                      << head + "22: se esperaba «where», «order by» o el final de la instrucción y se encontró «Autor».";
    // A character the dialect has no use for is refused by itself, at its own position.
    QTest::newRow("bad character") << "select * from T where a like 'x' & b"
                                   << head + "34: el carácter «&» no es válido aquí.";
    QTest::newRow("dangling and") << "select * from T where a like 'x' and"
                                  << head + "37: se esperaba un nombre de campo y se encontró el final de la instrucción.";
    // A sign must be followed by a number.
    QTest::newRow("sign without number") << "select * from T where a = -'x'"
                                         << head + "28: se esperaba un número y se encontró «'x'».";
}

void TestStatement::refuses()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    const auto st = Statement::parse(source);
    QVERIFY(!st.has_value());
    QCOMPARE(st.error().message, message);
}

// Nesting far beyond any limit must end in a message rather than in running out of stack. The
// 50-level case shows that any limit on depth lies above 50.
void TestStatement::deepNestingIsRefusedNotCrashed()
{
    const QString deep = "select * from T where " + QString(100000, u'(') + "a like 'x'" + QString(100000, u')');
    const auto st = Statement::parse(deep);
    QVERIFY(!st.has_value());
    QVERIFY2(st.error().message.contains(QStringLiteral("anida demasiados")), qPrintable(st.error().message));
    QString nots = "select * from T where ";
    for (int i = 0; i < 50000; ++i)
        nots += "not ";
    // 50,000 chained nots must be refused as well.
    QVERIFY(!Statement::parse(nots + "a like 'x'").has_value());
    // Moderate nesting is fine.
    QVERIFY(Statement::parse("select * from T where " + QString(50, u'(') + "a like 'x'" + QString(50, u')')).has_value());
}

// A long chain of and must parse into one flat node. It must not be nested, and it must not trip
// the nesting limit.
void TestStatement::longChainsStayFlat()
{
    QString source = "select * from T where a like '1'";
    for (int i = 0; i < 20000; ++i)
        source += " and a like '1'";
    const auto st = Statement::parse(source);
    QVERIFY2(st.has_value(), qPrintable(st.error().message));
    // The first condition plus the 20,000 appended ones give 20,001 children of a single node.
    QCOMPARE(st.value().condition.children.size(), std::size_t(20001));
}

// No QApplication is created. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_APPLESS_MAIN(TestStatement)
#include "tst_statement.moc"
