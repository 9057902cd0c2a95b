// Joining PDF files written in parts: the joined file holds every page of every part in order,
// as the file written in one part holds them (texts read back with pdftotext), with the same
// title, creator and page size; poppler reads it without a complaint, each part's font subsets
// keep names of their own, and a part that is not a sound PDF file is refused without a byte
// written.
#include "PdfJoin.h"
#include "PdfText.h"
#include "ReportFixtures.h"
#include "ReportPdf.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using namespace reports::testing;

namespace {

// What a poppler tool prints, and its complaints.
struct ToolOutput {
    // Whatever the tool wrote to standard output; the tests treat any text in `errors` (its
    // standard error) as a complaint about the file.
    QString out;
    QString errors;
};

// Waits up to a minute; a tool that does not end gives no output and an error naming it, so a hang
// fails the check instead of passing it.
ToolOutput runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return {{}, QStringLiteral("%1 did not finish").arg(tool)};
    return {QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// pdffonts prints two heading lines and then one line per font; each later non-blank line gives
// its first blank-separated word as the font's name.
QStringList fontNames(const QString& pdf)
{
    QStringList names;
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {pdf}).out.split(u'\n');
    for (const QString& line : lines.mid(2))
        if (!line.trimmed().isEmpty())
            names << line.section(u' ', 0, 0);
    return names;
}

}  // namespace

class PdfJoinTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void partsJoinIntoTheDocumentOfOnePart_data();
    void partsJoinIntoTheDocumentOfOnePart();
    void whatIsNotAPartIsRefused_data();
    void whatIsNotAPartIsRefused();

private:
    // Writes the report over the sample library in `parts` parts, to a file named by report and
    // part count so that each row's files stay apart; returns an empty path when the report cannot
    // be prepared or the writing did not end as Done.
    QString write(const QString& report, int parts);
    QTemporaryDir dir_;
};

void PdfJoinTest::initTestCase()
{
    // Every test here reads PDFs back, so a missing pdftotext fails the whole case instead of
    // skipping it.
    QVERIFY2(havePdfToText(), kNoPdfToText);
    QVERIFY(dir_.isValid());
}

QString PdfJoinTest::write(const QString& report, int parts)
{
    QString error;
    const auto run = sampleRun(report, QString(), &error);
    if (!run)
        return {};
    WorkMonitor monitor;
    const QString pdf = dir_.filePath(QStringLiteral("%1-%2.pdf").arg(report).arg(parts));
    const auto written = writeReportPdf(ReportRun{run, printDate, QStringLiteral("Catálogo"), {}, parts}, pdf, monitor);
    return written.has_value() && written.value().end == ReportRenderer::End::Done ? pdf : QString();
}

void PdfJoinTest::partsJoinIntoTheDocumentOfOnePart_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("parts");
    QTest::newRow("books list in two") << "libros.rpt" << 2;
    QTest::newRow("books list in three") << "libros.rpt" << 3;
    QTest::newRow("book sheets in four") << "FichLibro.rpt" << 4;
    // 99 parts is more than this report has pages, so each part holds a single page.
    QTest::newRow("periodicals list, a page to a part") << "revistas.rpt" << 99;
}

void PdfJoinTest::partsJoinIntoTheDocumentOfOnePart()
{
    QFETCH(QString, report);
    QFETCH(int, parts);
    // The file written in one part is the reference; both runs use the same print date and title,
    // so their texts can be compared line for line.
    const QString whole = write(report, 1);
    const QString joined = write(report, parts);
    QVERIFY(!whole.isEmpty() && !joined.isEmpty());

    const ToolOutput info = runTool(QStringLiteral("pdfinfo"), {joined});
    QVERIFY2(info.errors.isEmpty(), qPrintable(info.errors));
    const QStringList expected = pdfPages(whole, TextOrder::Drawn);
    // With a single page, a joined file would hold just one part and show nothing about joining.
    QVERIFY(expected.size() > 1);
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(expected.size()))), qPrintable(info.out));
    // Read with its complaints kept: poppler warning about the joined file on standard error fails
    // the row.
    const ToolOutput text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), joined, QStringLiteral("-")});
    QVERIFY2(text.errors.isEmpty(), qPrintable(text.errors));
    QCOMPARE(pdfPages(joined, TextOrder::Drawn), expected);
    // Takes the text after "\n" plus the key up to the next line break; the newline put before the
    // whole output lets a key on the first line match and keeps a key from matching inside another
    // line.
    const auto line = [](const QString& pdfInfo, const QString& key) { return pdfInfo.section(u'\n' + key, 1, 1).section(u'\n', 0, 0); };
    const QString wholeInfo = runTool(QStringLiteral("pdfinfo"), {whole}).out;
    for (const QString& key : {QStringLiteral("Title:"), QStringLiteral("Creator:"), QStringLiteral("Page size:")})
        QCOMPARE(line(u'\n' + info.out, key), line(u'\n' + wholeInfo, key));

    const QStringList fonts = fontNames(joined);
    // One font subset at least per part, but a part count above the page count (the 99 row) leaves
    // as many parts as pages.
    QVERIFY(fonts.size() >= std::min(parts, int(expected.size())));
    // As many distinct names as names: no part's font subset shares its name with another's.
    QCOMPARE(QSet<QString>(fonts.begin(), fonts.end()).size(), fonts.size());
}

void PdfJoinTest::whatIsNotAPartIsRefused_data()
{
    QTest::addColumn<QByteArray>("part");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("no es un PDF\n");
    // A catalogue without /Pages, a file ending before its cross-reference table, and a trailer
    // carrying /Prev, each next to a part that reads well.
    QTest::newRow("no page tree") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\nxref\n0 2\n"
                                                "0000000000 65535 f \n0000000009 00000 n \ntrailer\n<< /Size 2 /Root 1 0 R >>\n"
                                                "startxref\n47\n%%EOF\n");
    QTest::newRow("cut short") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    QTest::newRow("updated") << QByteArray("%PDF-1.4\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< /Size 1 /Prev 9 >>\n"
                                           "startxref\n9\n%%EOF\n");
}

void PdfJoinTest::whatIsNotAPartIsRefused()
{
    QFETCH(QByteArray, part);
    // The sound part comes first, so an empty output shows that nothing of it was written before
    // the bad part was refused.
    const QString good = write(QStringLiteral("libros.rpt"), 1);
    QVERIFY(!good.isEmpty());
    QFile goodPart(good);
    QVERIFY(goodPart.open(QIODevice::ReadOnly));
    QBuffer badPart(&part);
    QVERIFY(badPart.open(QIODevice::ReadOnly));
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    const core::Result<void> joined = joinPdfParts({&goodPart, &badPart}, out);
    QVERIFY(!joined.has_value());
    QCOMPARE(joined.error().message, QStringLiteral("las partes del documento no se pudieron reunir"));
    QCOMPARE(out.size(), 0);
}

QTEST_MAIN(PdfJoinTest)
#include "tst_pdf_join.moc"
