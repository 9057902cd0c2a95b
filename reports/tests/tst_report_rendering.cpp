// What the rendered reports hold, read back from the PDF: a list report holds the records its
// formula selects (the same records the catalogue's search statement finds) and no other; an
// empty formula covers the whole table; a record report holds every field of the record sheet;
// every page carries its number and the date.
#include "Database.h"
#include "MessageBox.h"
#include "PdfText.h"
#include "ReportControl.h"
#include "SheetContents.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using namespace reports::testing;

namespace {

const QString sampleDb = QStringLiteral(VELK_TESTDATA "/velk-sample.mdb");
const QDate printDate(2024, 3, 5);
// The date as the pages must print printDate. everyPageIsNumberedAndDated looks for it on each
// page, and bodyText is given it.
const QString printDateText = QStringLiteral("5 de marzo de 2024");

QString sampleReport(const QString& name)
{
    return QDir(VELK_SAMPLE_DIR).filePath(name);
}

// The lookahead keeps an id from matching a longer number: for id 5, the text "N° ficha: 57" is no
// match, while "N° ficha: 5 " is.
bool showsRecord(const QString& text, const QString& id)
{
    return QRegularExpression(QStringLiteral("N° ficha: %1(?!\\d)").arg(id)).match(text).hasMatch();
}

}  // namespace

class ReportRenderingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listReportHoldsTheSelectedRecordsAndNoOther_data();
    void listReportHoldsTheSelectedRecordsAndNoOther();
    void emptyFormulaCoversTheWholeTable_data();
    void emptyFormulaCoversTheWholeTable();
    void recordReportHoldsEveryFieldOfTheSheet_data();
    void recordReportHoldsEveryFieldOfTheSheet();
    void recordReportFindsTheOtherNameOfTheNewspaperField();
    void everyPageIsNumberedAndDated();

private:
    QString render(const QString& db, const QString& report, const QString& formula);
    QTemporaryDir dir_;
    QStringList messages_;
};

void ReportRenderingTest::initTestCase()
{
    VELK_REQUIRE_PDFTOTEXT();
    QVERIFY(dir_.isValid());
    // Messages raised by the code under test are kept in messages_, which init clears before each
    // test function, so a failed render can say why.
    forms::setMessageSink([this](const forms::Message& m) { messages_ << m.text; });
}

void ReportRenderingTest::init()
{
    messages_.clear();
}

// Renders through ReportControl with the fixed print date into report-1.pdf, report-2.pdf and so
// on. The static serial runs across all test functions, so no file is written twice. Returns the
// PDF path, or an empty string when renderToPdf fails.
QString ReportRenderingTest::render(const QString& db, const QString& report, const QString& formula)
{
    static int serial = 0;
    ReportControl control(db, QStringLiteral("VELK - Impresión de fichas de libros"), nullptr);
    control.setPrintDate(printDate);
    control.setReportFile(report);
    control.setSelectionFormula(formula);
    const QString pdf = dir_.filePath(QStringLiteral("report-%1.pdf").arg(++serial));
    if (!control.renderToPdf(pdf))
        return {};
    return pdf;
}

void ReportRenderingTest::listReportHoldsTheSelectedRecordsAndNoOther_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("formula");
    // Each where is its formula with the braces dropped, so the database query finds the records
    // the formula is expected to select.
    QTest::addColumn<QString>("where");  // the same selection as the search statement writes it

    QTest::newRow("title") << "libros.rpt" << "Libros" << "{Libros.Título} like '*historia*'"
                           << "Libros.Título like '*historia*'";
    QTest::newRow("place and year") << "libros.rpt" << "Libros" << "{Libros.Lugar} like '*Madrid*' and {Libros.Año} like '*18*'"
                                    << "Libros.Lugar like '*Madrid*' and Libros.Año like '*18*'";
    // The pattern is unaccented and lowercase, and the expected records are whatever the query
    // finds with it, so the report must treat accents and case as the query does.
    QTest::newRow("accents and case as the engine") << "libros.rpt" << "Libros" << "{Libros.Lugar} like '*mexico*'"
                                                    << "Libros.Lugar like '*mexico*'";
    QTest::newRow("doubled apostrophe") << "libros.rpt" << "Libros" << "{Libros.Título} like '*L''Esprit*'"
                                        << "Libros.Título like '*L''Esprit*'";
    QTest::newRow("pattern characters") << "libros.rpt" << "Libros" << "{Libros.Año} like '18#?'"
                                        << "Libros.Año like '18#?'";
    QTest::newRow("periodicals by last year") << "revistas.rpt" << "Revistas" << "{Revistas.Año2} like '*19*'"
                                              << "Revistas.Año2 like '*19*'";
}

// The query's records are the expected set, and they must be neither none nor the whole table, so
// a report that ignored its formula fails. Each selected title and number must appear, and the
// count must be printed. No other record's number may appear, nor its title unless that text
// occurs in a selected field, and the numbers must rise.
void ReportRenderingTest::listReportHoldsTheSelectedRecordsAndNoOther()
{
    QFETCH(QString, report);
    QFETCH(QString, table);
    QFETCH(QString, formula);
    QFETCH(QString, where);

    const auto all = jet::openRecordSource(sampleDb, table);
    const auto chosen = jet::openRecordSource(
        sampleDb, QStringLiteral("Select * from %1 where %2 order by %1.IdFicha").arg(table, where));
    // Reports the error of whichever source failed to open.
    QVERIFY2(all.has_value() && chosen.has_value(), qPrintable(all.has_value() ? chosen.error().message : all.error().message));
    const int id = all.value().fieldIndex(u"IdFicha");
    const int title = all.value().fieldIndex(u"Título");
    QVERIFY(chosen.value().recordCount() > 0);
    QVERIFY(chosen.value().recordCount() < all.value().recordCount());

    const QString pdf = render(sampleDb, sampleReport(report), formula);
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages_.join('\n')));
    const QString text = flattened(pdfPages(pdf).join(u' '));
    // Titles are compared in the comparable form on both sides, while record numbers and the count
    // are looked for in the flattened text.
    const QString letters = comparable(text);

    QStringList selectedIds, selectedText;
    for (int r = 0; r < chosen.value().recordCount(); ++r) {
        selectedIds << chosen.value().text(r, id);
        for (int f = 0; f < chosen.value().fieldCount(); ++f)
            selectedText << chosen.value().text(r, f);
        const QString selectedTitle = chosen.value().text(r, title);
        QVERIFY2(letters.contains(comparable(selectedTitle)), qPrintable(selectedTitle));
        QVERIFY2(showsRecord(text, selectedIds.last()), qPrintable(selectedIds.last()));
    }
    // The lookbehind and "s?" take the count alone: with 12 records "12 fichas" matches but "112
    // fichas" does not, and with 1 record "1 ficha" matches.
    const QRegularExpression count(QStringLiteral("(?<!\\d)%1 fichas?\\b").arg(chosen.value().recordCount()));
    QVERIFY(count.match(text).hasMatch());
    const QString selectedFields = comparable(selectedText.join(u'\n'));
    for (int r = 0; r < all.value().recordCount(); ++r) {
        if (selectedIds.contains(all.value().text(r, id)))
            continue;
        QVERIFY2(!showsRecord(text, all.value().text(r, id)), qPrintable(all.value().text(r, id)));
        const QString otherTitle = comparable(all.value().text(r, title));
        if (!selectedFields.contains(otherTitle))  // a title may also be a publisher's name
            QVERIFY2(!letters.contains(otherTitle), qPrintable(all.value().text(r, title)));
    }
    // In the order of the record numbers.
    int previous = -1;
    // Numbers must rise strictly, so a record printed twice fails as well as one out of order.
    // previous starts at -1, so any first number passes.
    const QRegularExpression number(QStringLiteral("N° ficha: (\\d+)"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const int current = it.next().captured(1).toInt();
        QVERIFY(current > previous);
        previous = current;
    }
}

void ReportRenderingTest::emptyFormulaCoversTheWholeTable_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("table");
    QTest::newRow("libros.rpt") << "libros.rpt" << "Libros";
    QTest::newRow("revistas.rpt") << "revistas.rpt" << "Revistas";
}

// With no formula, the report must print the table's record count followed by "fichas" and show
// the number of every record in the table.
void ReportRenderingTest::emptyFormulaCoversTheWholeTable()
{
    QFETCH(QString, report);
    QFETCH(QString, table);
    const auto all = jet::openRecordSource(sampleDb, table);
    QVERIFY2(all.has_value(), qPrintable(all.error().message));
    const QString pdf = render(sampleDb, sampleReport(report), QString());
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages_.join('\n')));
    const QString text = flattened(pdfPages(pdf).join(u' '));
    QVERIFY(QRegularExpression(QStringLiteral("(?<!\\d)%1 fichas").arg(all.value().recordCount())).match(text).hasMatch());
    const int id = all.value().fieldIndex(u"IdFicha");
    for (int r = 0; r < all.value().recordCount(); ++r)
        QVERIFY2(showsRecord(text, all.value().text(r, id)), qPrintable(all.value().text(r, id)));
}

void ReportRenderingTest::recordReportHoldsEveryFieldOfTheSheet_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("idFicha");
    // 57: long remarks, Œ, signed and stamped; 230: a Ficha of 3,858 characters; 301: line breaks
    // in a long Ficha; 71: the periodicals' long Ficha.
    QTest::newRow("book 57") << "FichLibro.rpt" << "Libros" << 57;
    QTest::newRow("book 230") << "FichLibro.rpt" << "Libros" << 230;
    QTest::newRow("book 301") << "FichLibro.rpt" << "Libros" << 301;
    QTest::newRow("periodical 71") << "FichRev.rpt" << "Revistas" << 71;
    QTest::newRow("periodical 63") << "FichRev.rpt" << "Revistas" << 63;
}

// The record is found by scanning the whole table for its IdFicha, keeping the last match, and the
// report is rendered for it alone. Its body must hold every caption of the sheet, "Inventario"
// exactly when the sheet has an inventory, the value of each other field, and one record number
// only.
void ReportRenderingTest::recordReportHoldsEveryFieldOfTheSheet()
{
    QFETCH(QString, report);
    QFETCH(QString, table);
    QFETCH(int, idFicha);
    const SheetContents sheet = sampleSheet(table);

    const auto all = jet::openRecordSource(sampleDb, table);
    QVERIFY2(all.has_value(), qPrintable(all.error().message));
    const jet::RecordSet& records = all.value();
    int record = -1;
    for (int r = 0; r < records.recordCount(); ++r)
        if (records.value(r, records.fieldIndex(u"IdFicha")).toInt() == idFicha)
            record = r;
    QVERIFY(record >= 0);

    const QString formula = QStringLiteral("{%1.IdFicha}=%2").arg(table).arg(idFicha);
    const QString pdf = render(sampleDb, sampleReport(report), formula);
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages_.join('\n')));
    const QStringList pages = pdfPages(pdf);
    const QString heading = table == u"Libros" ? QStringLiteral("Catálogo de libros")
                                               : QStringLiteral("Catálogo de publicaciones periódicas");
    const QString body = bodyText(pages, {QStringLiteral("Ficha completa"), heading}, printDateText);

    for (const QString& caption : sheet.captions)
        QVERIFY2(body.contains(caption), qPrintable(caption));
    QCOMPARE(body.contains(QStringLiteral("Inventario")), sheet.inventory);
    for (const QString& field : sheet.fields) {
        if (field == u"Firma" || field == u"Sello")
            continue;  // printed as "Sí" or "No", below
        const QString value = records.text(record, records.fieldIndex(field));
        QVERIFY2(comparable(body).contains(comparable(value)), qPrintable(field + ": " + value));
    }
    // The two yes-or-no fields must read as the label followed by "Sí" when the field's value is
    // true and "No" otherwise, e.g. "Firma Sí".
    for (const char* yesNo : {"Firma", "Sello"}) {
        const bool set = records.value(record, records.fieldIndex(QString::fromLatin1(yesNo))).toBool();
        QVERIFY2(body.contains(QStringLiteral("%1 %2").arg(yesNo, set ? "Sí" : "No")), yesNo);
    }
    QCOMPARE(body.count(QStringLiteral("N° ficha:")), 1);
}

// In this database the field is named Artperiódico. The first record with a non-empty value in it
// is taken, and its sheet must show that value after the label "Artículo en periódico: ".
void ReportRenderingTest::recordReportFindsTheOtherNameOfTheNewspaperField()
{
    const QString db = QStringLiteral(VELK_TESTDATA "/velk-artperiodico.mdb");
    const auto all = jet::openRecordSource(db, QStringLiteral("Libros"));
    QVERIFY2(all.has_value(), qPrintable(all.error().message));
    const int field = all.value().fieldIndex(u"Artperiódico");
    QVERIFY(field >= 0);
    QString id, article;
    // The loop stops as soon as article holds text, so id is the number of that same record.
    for (int r = 0; r < all.value().recordCount() && article.isEmpty(); ++r) {
        id = all.value().text(r, all.value().fieldIndex(u"IdFicha"));
        article = all.value().text(r, field);
    }
    QVERIFY(!article.isEmpty());
    const QString pdf = render(db, sampleReport("FichLibro.rpt"), "{Libros.IdFicha}=" + id);
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages_.join('\n')));
    QVERIFY(flattened(pdfPages(pdf).join(u' ')).contains("Artículo en periódico: " + flattened(article)));
}

// The whole books list must take more than one page. Page p of N must read "Página p de N", with N
// the PDF's own page count (e.g. "Página 2 de 3"), and must also show the print date and the
// heading.
void ReportRenderingTest::everyPageIsNumberedAndDated()
{
    const QString pdf = render(sampleDb, sampleReport("libros.rpt"), QString());
    QVERIFY2(!pdf.isEmpty(), qPrintable(messages_.join('\n')));
    const QStringList pages = pdfPages(pdf);
    QVERIFY(pages.size() > 1);
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = flattened(pages[p]);
        QVERIFY2(page.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size())), qPrintable(page));
        QVERIFY(page.contains(printDateText));
        QVERIFY(page.contains(QStringLiteral("Catálogo de libros")));
    }
}

QTEST_MAIN(ReportRenderingTest)
#include "tst_report_rendering.moc"
