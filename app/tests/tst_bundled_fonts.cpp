// The faces that travel with VELK: found beside the program and added at start, they are the
// faces the reports are drawn in, each style its own (values regular, labels bold), and a saved
// PDF embeds each face it uses and no other, as pdffonts reads it back.
#include "BundledFonts.h"
#include "ReportFixtures.h"
#include "ReportPdf.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using namespace reports::testing;

namespace {

const QString kFamily = QStringLiteral("Liberation Sans");

// A face embedded in a PDF, as pdffonts lists it: its PostScript name without the subset's
// prefix ("ABCDEF+"), and whether the file holds it.
struct PdfFont {
    QString name;
    bool embedded = false;
};

// pdffonts' table: a heading, a rule, then one line per font whose last five columns are emb, sub,
// uni, object and generation (the type may hold blanks). Empty when pdffonts fails.
QList<PdfFont> pdfFonts(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {pdf});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QList<PdfFont> fonts;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() < 6)
            return {};
        fonts.append({columns.first().section(u'+', -1), columns.at(columns.size() - 5) == u"yes"});
    }
    return fonts;
}

}  // namespace

class BundledFontsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void facesComeFromBesideTheProgram();
    void eachStyleIsItsOwnFace_data();
    void eachStyleIsItsOwnFace();
    void savedPdfEmbedsEachFaceItUses_data();
    void savedPdfEmbedsEachFaceItUses();

private:
    core::Result<QStringList> loaded_ = core::Error{};
    QTemporaryDir dir_;
};

void BundledFontsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    loaded_ = app::loadBundledFonts();
}

void BundledFontsTest::facesComeFromBesideTheProgram()
{
    QVERIFY2(loaded_, qPrintable(loaded_.error().message));
    QCOMPARE(loaded_.value(), QStringList{kFamily});
    const QString folder = app::bundledFontsFolder();
    QCOMPARE(QFileInfo(folder).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/" VELK_FONTS_FROM_PROGRAM)).canonicalFilePath());
    for (const QString& file : app::kBundledFontFiles)
        QVERIFY2(QFileInfo(QDir(folder).filePath(file)).isFile(), qPrintable(file));
}

void BundledFontsTest::eachStyleIsItsOwnFace_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("style");
    QTest::newRow("regular") << false << false << "Regular";
    QTest::newRow("bold") << true << false << "Bold";
    QTest::newRow("italic") << false << true << "Italic";
}

void BundledFontsTest::eachStyleIsItsOwnFace()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, style);
    QFont font(kFamily);
    font.setPixelSize(40);
    font.setBold(bold);
    font.setItalic(italic);
    const QRawFont face = QRawFont::fromFont(font);
    QVERIFY(face.isValid());
    QCOMPARE(face.familyName(), kFamily);
    QCOMPARE(face.styleName(), style);
}

void BundledFontsTest::savedPdfEmbedsEachFaceItUses_data()
{
    QTest::addColumn<QString>("report");
    QTest::newRow("list") << "libros.rpt";
    QTest::newRow("record") << "FichLibro.rpt";
}

void BundledFontsTest::savedPdfEmbedsEachFaceItUses()
{
    QFETCH(QString, report);
    QString error;
    const auto run = sampleRun(report, QString(), &error);
    QVERIFY2(run, qPrintable(error));
    const QString pdf = dir_.filePath(report + QStringLiteral(".pdf"));
    WorkMonitor monitor;
    const auto written = writeReportPdf(ReportRun{run, printDate, QStringLiteral("Catálogo"), {}}, pdf, monitor);
    QVERIFY(written.has_value() && written.value().end == ReportRenderer::End::Done);
#ifdef Q_OS_WIN
    // No pdffonts.exe under wine, and the Linux one answers no Windows program: the installer's
    // check reads the fonts of a PDF saved by the installed program instead.
    QSKIP("pdffonts cannot be run from a Windows program under wine");
#endif
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty(),
             "pdffonts (poppler-utils) is missing: tools/install-deps.sh installs it");
    QStringList names;
    for (const PdfFont& font : pdfFonts(pdf)) {
        QVERIFY2(font.embedded, qPrintable(font.name));
        names << font.name;
    }
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold")}));
}

QTEST_MAIN(BundledFontsTest)
#include "tst_bundled_fonts.moc"
