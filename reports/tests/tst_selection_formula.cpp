// The selection formulas that reach the report component: what is accepted and how it reads,
// and what is refused with which message.
#include "SelectionFormula.h"

#include <QTest>

using reports::FormulaCondition;
using reports::parseSelectionFormula;

// Data-driven tests: each _data slot fills a table of rows and the slot of the same name runs once
// per row, fetching columns by name.
class SelectionFormulaTest : public QObject {
    Q_OBJECT
private slots:
    void accepts_data();
    void accepts();
    void refuses_data();
    void refuses();
    // Reuses the accepted formulas as rows, so every formula accepts checks is also round-tripped
    // through its canonical text; only the formula column is fetched there.
    void canonicalTextReadsBackTheSame_data() { accepts_data(); }
    void canonicalTextReadsBackTheSame();
    void sortFields_data();
    void sortFields();
};

// Each row gives a sort text and the field it should yield; descending is only checked when field
// is not empty.
void SelectionFormulaTest::sortFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");  // empty: refused
    QTest::addColumn<bool>("descending");
    QTest::newRow("ascending") << "+{Libros.Autor}" << "Autor" << false;
    // Blanks around the sign and braces are dropped, but blanks and accents inside the field name
    // are kept.
    QTest::newRow("descending, blanks and accents") << " -{Revistas.Colección y núm} " << "Colección y núm" << true;
    // Each refused row expects the same message with its text quoted whole, so the sign, the
    // braces, the table and the field are each required.
    QTest::newRow("no sign") << "{Libros.Autor}" << "" << false;
    QTest::newRow("no braces") << "+Libros.Autor" << "" << false;
    QTest::newRow("no table") << "+{Autor}" << "" << false;
    QTest::newRow("no field") << "-{Libros.}" << "" << false;
}

void SelectionFormulaTest::sortFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(bool, descending);
    // parseSortFields takes a list of texts; each row passes one, so an accepted row must give
    // exactly one sort field.
    const auto sort = reports::parseSortFields({text});
    if (field.isEmpty()) {
        QVERIFY(!sort.has_value());
        // The whole message is compared, with the row's text put in for %1.
        QCOMPARE(sort.error().message, QStringLiteral("El orden pedido al informe no es válido: «%1» no tiene la forma "
                                                      "+{Tabla.Campo} o -{Tabla.Campo}.").arg(text));
        return;
    }
    QVERIFY2(sort.has_value(), qPrintable(sort.error().message));
    QCOMPARE(sort.value().size(), 1);
    // field.field is only the field part of the {Tabla.Campo} reference, without table or braces.
    QCOMPARE(sort.value().first().field.field, field);
    QCOMPARE(sort.value().first().descending, descending);
}

void SelectionFormulaTest::accepts_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("terms");
    QTest::addColumn<QString>("table");    // of the last condition
    QTest::addColumn<QString>("field");    // of the last condition
    QTest::addColumn<QString>("pattern");  // of the last condition, or its number
    // The text formulaText must produce: keywords in lower case, one blank around like, and and
    // or, none around =, and apostrophes doubled again.
    QTest::addColumn<QString>("canonical");

    // An empty or blank formula gives no terms, which selectsEverything reports and which prints
    // back as empty text.
    QTest::newRow("empty") << "" << 0 << "" << "" << "" << "";
    QTest::newRow("blanks only") << "  \t " << 0 << "" << "" << "" << "";
    QTest::newRow("record filter") << "{Libros.IdFicha}=57" << 1 << "Libros" << "IdFicha" << "57" << "{Libros.IdFicha}=57";
    QTest::newRow("record filter, periodicals") << "{Revistas.IdFicha}=240" << 1 << "Revistas" << "IdFicha" << "240"
                                                << "{Revistas.IdFicha}=240";
    QTest::newRow("equality with blanks") << " {Libros.IdFicha} =  7 " << 1 << "Libros" << "IdFicha" << "7" << "{Libros.IdFicha}=7";
    QTest::newRow("one like") << "{Libros.Título} like '*historia*'" << 1 << "Libros" << "Título" << "*historia*"
                              << "{Libros.Título} like '*historia*'";
    QTest::newRow("two likes") << "{Libros.Título} like '*historia*' and {Libros.Año} like '*18*'" << 2 << "Libros" << "Año"
                               << "*18*" << "{Libros.Título} like '*historia*' and {Libros.Año} like '*18*'";
    QTest::newRow("all six criteria")
        << "{Libros.Autor} like '*a*' and {Libros.Título} like '*b*' and {Libros.Lugar} like '*c*' and "
           "{Libros.Disciplina} like '*d*' and {Libros.Idioma} like '*e*' and {Libros.Año} like '*18*'"
        << 6 << "Libros" << "Año" << "*18*"
        << "{Libros.Autor} like '*a*' and {Libros.Título} like '*b*' and {Libros.Lugar} like '*c*' and "
           "{Libros.Disciplina} like '*d*' and {Libros.Idioma} like '*e*' and {Libros.Año} like '*18*'";
    // Inside quotes '' stands for one apostrophe: the pattern holds *L'Esprit* and the canonical
    // text doubles it again.
    QTest::newRow("doubled apostrophe") << "{Libros.Título} like '*L''Esprit*'" << 1 << "Libros" << "Título" << "*L'Esprit*"
                                        << "{Libros.Título} like '*L''Esprit*'";
    // '''' is an opening quote, a doubled apostrophe and a closing quote, so the pattern is a
    // single apostrophe.
    QTest::newRow("only a doubled apostrophe") << "{Libros.Título} like ''''" << 1 << "Libros" << "Título" << "'"
                                               << "{Libros.Título} like ''''";
    QTest::newRow("empty pattern") << "{Libros.Título} like ''" << 1 << "Libros" << "Título" << "" << "{Libros.Título} like ''";
    QTest::newRow("empty value between asterisks") << "{Revistas.Año2} like '**'" << 1 << "Revistas" << "Año2" << "**"
                                                   << "{Revistas.Año2} like '**'";
    QTest::newRow("trailing blank kept") << "{Libros.Lugar} like '*Nueva *'" << 1 << "Libros" << "Lugar" << "*Nueva *"
                                         << "{Libros.Lugar} like '*Nueva *'";
    QTest::newRow("pattern characters kept") << "{Libros.Título} like '*[a-c]?#*'" << 1 << "Libros" << "Título"
                                             << "*[a-c]?#*" << "{Libros.Título} like '*[a-c]?#*'";
    // Quoted text is not scanned for keywords or braces, so this stays one condition.
    QTest::newRow("and inside the pattern") << "{Libros.Título} like '* and {x}=1*'" << 1 << "Libros" << "Título"
                                            << "* and {x}=1*" << "{Libros.Título} like '* and {x}=1*'";
    QTest::newRow("field with blanks and accents") << "{Libros.Art de periódico} like '*Excélsior*'" << 1 << "Libros"
                                                   << "Art de periódico" << "*Excélsior*"
                                                   << "{Libros.Art de periódico} like '*Excélsior*'";
    QTest::newRow("field with a leading digit") << "{Libros.1a ed} like '*Sí*'" << 1 << "Libros" << "1a ed" << "*Sí*"
                                                << "{Libros.1a ed} like '*Sí*'";
    QTest::newRow("keywords in capitals") << "{Libros.Autor} LIKE '*a*' AND {Libros.IdFicha}=3" << 2 << "Libros" << "IdFicha"
                                          << "3" << "{Libros.Autor} like '*a*' and {Libros.IdFicha}=3";
    // Keywords are found even with no blank after a closing quote or before a brace.
    QTest::newRow("no blanks around and") << "{Libros.Autor} like'*a*'and{Libros.Lugar} like '*b*'" << 2 << "Libros"
                                          << "Lugar" << "*b*" << "{Libros.Autor} like '*a*' and {Libros.Lugar} like '*b*'";
    QTest::newRow("negative number") << "{Libros.IdFicha}=-4" << 1 << "Libros" << "IdFicha" << "-4" << "{Libros.IdFicha}=-4";
    // A parenthesised or-group is one term, so terms is 2, and the last condition is the group's
    // last, on Título.
    QTest::newRow("a word in any of two fields") << "{Libros.Año} like '*18*' and ( {Libros.Autor} like '*paz*' OR {Libros.Título} like '*paz*' )"
        << 2 << "Libros" << "Título" << "*paz*"
        << "{Libros.Año} like '*18*' and ({Libros.Autor} like '*paz*' or {Libros.Título} like '*paz*')";
    // A group of one condition loses its parentheses in the canonical text.
    QTest::newRow("one condition in parentheses") << "({Libros.Autor} like '*a*')" << 1 << "Libros" << "Autor" << "*a*"
                                                  << "{Libros.Autor} like '*a*'";
}

void SelectionFormulaTest::accepts()
{
    QFETCH(QString, formula);
    QFETCH(int, terms);
    const auto parsed = parseSelectionFormula(formula);
    QVERIFY2(parsed.has_value(), qPrintable(parsed.error().message));
    // terms holds the and-joined terms; each term is a list of or-joined conditions.
    QCOMPARE(parsed.value().terms.size(), terms);
    QCOMPARE(parsed.value().selectsEverything(), terms == 0);
    QTEST(reports::formulaText(parsed.value()), "canonical");
    if (terms == 0)
        return;
    // The last condition of the last term; for a group that is its last alternative.
    const FormulaCondition& last = parsed.value().terms.last().last();
    QTEST(last.field.table, "table");
    QTEST(last.field.field, "field");
    // Like conditions are checked by pattern, = conditions by their number in decimal, so the
    // pattern column holds "57" or "-4" for those.
    QTEST(last.kind == FormulaCondition::Kind::Like ? last.pattern : QString::number(last.number), "pattern");
}

void SelectionFormulaTest::refuses_data()
{
    QTest::addColumn<QString>("formula");
    // Positions count characters from 1: in «{Libros.Título} like '*abc» the opening apostrophe is
    // the 22nd, where the unclosed text starts.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("problem");

    // A value typed with an apostrophe, as the search builds it, closes the quoted text early.
    QTest::newRow("single apostrophe in a value") << "{Libros.Título} like '*L'Esprit*'" << 26 << "se esperaba «and»";
    QTest::newRow("unclosed text") << "{Libros.Título} like '*abc" << 22 << "falta el apóstrofo";
    QTest::newRow("no braces") << "Libros.Título like '*a*'" << 1 << "entre llaves";
    QTest::newRow("unclosed brace") << "{Libros.Título like '*a*'" << 1 << "llave de cierre";
    QTest::newRow("brace inside a reference") << "{Libros.{Título} like '*a*'" << 1 << "llave de cierre";
    QTest::newRow("no table") << "{Título} like '*a*'" << 1 << "debe nombrar la tabla y el campo";
    QTest::newRow("empty field") << "{Libros.} like '*a*'" << 1 << "debe nombrar la tabla y el campo";
    // The position is the quote after «= », character 19, where a whole number was expected.
    QTest::newRow("text compared with =") << "{Libros.Título} = 'x'" << 19 << "número entero";
    QTest::newRow("missing number") << "{Libros.IdFicha}=" << 18 << "falta el número";
    // 57 is read as the number, then the dot at 20 is an unexpected token, hence «and» expected.
    QTest::newRow("decimal fraction") << "{Libros.IdFicha}=57.5" << 20 << "se esperaba «and»";
    // The position is the start of the number, 18, not where it overflows.
    QTest::newRow("number too large") << "{Libros.IdFicha}=99999999999999999999" << 18 << "demasiado grande";
    // An or outside parentheses is refused at its own first letter, 28.
    QTest::newRow("or outside parentheses") << "{Libros.Título} like '*a*' or {Libros.Autor} like '*b*'" << 28
                                            << "«or» no se admite aquí";
    QTest::newRow("not") << "{Libros.Título} like '*a*' not" << 28 << "«not» no se admite aquí";
    // The position is the opening parenthesis that never closes.
    QTest::newRow("unclosed parenthesis") << "({Libros.Título} like '*a*' or {Libros.Autor} like '*b*'" << 1
                                          << "falta el paréntesis «)»";
    // Inside parentheses only or may join conditions; the and at 29 is refused.
    QTest::newRow("and inside parentheses") << "({Libros.Título} like '*a*' and {Libros.Autor} like '*b*')" << 29
                                            << "se esperaba «or» o «)»";
    // The position is the «)» found where a {Tabla.Campo} reference should start.
    QTest::newRow("empty parentheses") << "()" << 2 << "entre llaves";
    // The text is 31 characters long, so 32 points just past its end, after the trailing blank.
    QTest::newRow("dangling and") << "{Libros.Título} like '*a*' and " << 32 << "falta una condición";
    QTest::newRow("other operator word") << "{Libros.Título} startswith 'a'" << 17 << "se esperaba «like» o «=»";
    QTest::newRow("other operator sign") << "{Libros.IdFicha} <> 57" << 18 << "se esperaba «like» o «=»";
    // 16 is just past the end of the 15-character reference.
    QTest::newRow("reference alone") << "{Libros.Título}" << 16 << "falta «like» o «=»";
    QTest::newRow("pattern without quotes") << "{Libros.Título} like *a*" << 22 << "entre apóstrofos";
    QTest::newRow("pattern in double quotes") << "{Libros.Título} like \"*a*\"" << 22 << "entre apóstrofos";
    QTest::newRow("like with nothing after") << "{Libros.Título} like" << 21 << "falta el texto";
    // The position is the brace of the second reference, after the blank at 19.
    QTest::newRow("two conditions without and") << "{Libros.IdFicha}=1 {Libros.IdFicha}=2" << 20 << "se esperaba «and»";
}

void SelectionFormulaTest::refuses()
{
    QFETCH(QString, formula);
    QFETCH(int, position);
    QFETCH(QString, problem);
    const auto parsed = parseSelectionFormula(formula);
    QVERIFY(!parsed.has_value());
    // Every refusal starts with the same prefix, then must name the row's problem and its position
    // as «(posición N)».
    QVERIFY2(parsed.error().message.startsWith(QStringLiteral("La fórmula de selección no es válida: ")), qPrintable(parsed.error().message));
    QVERIFY2(parsed.error().message.contains(problem), qPrintable(parsed.error().message));
    QVERIFY2(parsed.error().message.contains(QStringLiteral("(posición %1)").arg(position)), qPrintable(parsed.error().message));
}

// Parses each accepted formula, prints it with formulaText and parses that again; both parses must
// agree condition by condition, so the canonical text loses nothing the parser keeps.
void SelectionFormulaTest::canonicalTextReadsBackTheSame()
{
    QFETCH(QString, formula);
    const auto first = parseSelectionFormula(formula);
    QVERIFY(first.has_value());
    const auto again = parseSelectionFormula(reports::formulaText(first.value()));
    QVERIFY2(again.has_value(), qPrintable(again.error().message));
    QCOMPARE(again.value().terms.size(), first.value().terms.size());
    // Terms are compared first by count, then each or-group condition by condition in order.
    for (int t = 0; t < first.value().terms.size(); ++t) {
        QCOMPARE(again.value().terms[t].size(), first.value().terms[t].size());
        for (int i = 0; i < first.value().terms[t].size(); ++i) {
            const FormulaCondition& a = first.value().terms[t][i];
            const FormulaCondition& b = again.value().terms[t][i];
            QCOMPARE(b.kind, a.kind);
            QCOMPARE(b.field.table, a.field.table);
            QCOMPARE(b.field.field, a.field.field);
            QCOMPARE(b.pattern, a.pattern);
            // The number is compared for like conditions too, whatever the parser leaves in it
            // there.
            QCOMPARE(b.number, a.number);
        }
    }
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication, as these slots need no widgets.
QTEST_GUILESS_MAIN(SelectionFormulaTest)
#include "tst_selection_formula.moc"
