// How the pages of a report are found and painted. The widths summed for a one-line paragraph
// give the lines its layout gives, so that the pages found either way are the same; every line of
// every record lands on exactly one page; a page painted from its start alone, in any order, is
// the page painted in one run through the report.
#include "PageFlow.h"
#include "ReportFixtures.h"
#include "ReportRenderer.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace reports;
using namespace reports::testing;

namespace {

constexpr qreal kPictureScale = 0.06;  // a page about 600 pixels high

FlowItem paragraph(const QString& text, int boldLength)
{
    FlowItem item;
    item.text.text = text;
    if (boldLength > 0) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        item.text.formats << QTextLayout::FormatRange{0, boldLength, bold};
    }
    return item;
}

}  // namespace

// Each slot takes its rows from its _data function, and four of them share reports_data, so each
// property is checked on the list reports, the sheet reports and a run that selects nothing.
class ReportPagesTest : public QObject {
    Q_OBJECT
private slots:
    void estimatesGiveTheLinesOfTheLayout_data();
    void estimatesGiveTheLinesOfTheLayout();
    void estimateStepsAsideForWhatItCannotTell_data();
    void estimateStepsAsideForWhatItCannotTell();
    void pagesFoundByEstimateAreThoseFoundByLayout_data();
    void pagesFoundByEstimateAreThoseFoundByLayout();
    void everyLineLandsOnExactlyOnePage_data();
    void everyLineLandsOnExactlyOnePage();
    void pagesPaintedOutOfOrderEqualPagesPaintedInOneGo_data();
    void pagesPaintedOutOfOrderEqualPagesPaintedInOneGo();

private:
    void reports_data();
};

// The columns are the report file, its selection formula (empty in every row but the last) and
// whether the report is a list, which only the estimate ratio check reads. The last row's pattern
// is meant to match no title, yet its run must still give paragraphs and at least one page.
void ReportPagesTest::reports_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("list");
    QTest::newRow("books list") << "libros.rpt" << "" << true;
    QTest::newRow("periodicals list") << "revistas.rpt" << "" << true;
    QTest::newRow("book sheets") << "FichLibro.rpt" << "" << false;
    QTest::newRow("periodical sheets") << "FichRev.rpt" << "" << false;
    QTest::newRow("nothing selected") << "libros.rpt" << "{Libros.Título} like '*zzqqzz*'" << true;
}

void ReportPagesTest::estimatesGiveTheLinesOfTheLayout_data()
{
    reports_data();
}

// Every paragraph item of every block is measured twice from the same frame. The laying-out
// measure must never call its result estimated, and wherever the estimating one does estimate, it
// must give one line whose height is exactly that of the single line the layout gives.
void ReportPagesTest::estimatesGiveTheLinesOfTheLayout()
{
    QFETCH(QString, report);
    QFETCH(QString, formula);
    QFETCH(bool, list);
    QString error;
    const auto run = sampleRun(report, formula, &error);
    QVERIFY2(run, qPrintable(error));
    const PageFrame frame(*run, printDate);
    const RecordFlow flow(*run, frame);
    const ParagraphMeasure estimating(frame, true);
    const ParagraphMeasure layingOut(frame, false);

    int paragraphs = 0, estimated = 0;
    std::vector<FlowItem> items;
    for (int block = 0; block < flow.blockCount(); ++block) {
        flow.makeItems(block, items);
        for (const FlowItem& item : items) {
            if (item.kind != FlowItem::Kind::Paragraph)
                continue;
            ++paragraphs;
            const ParagraphLines exact = layingOut.measure(item, false);
            QVERIFY(!exact.estimated);
            const ParagraphLines guess = estimating.measure(item, false);
            if (!guess.estimated)
                continue;
            ++estimated;
            QCOMPARE(guess.heights.size(), qsizetype(1));
            QVERIFY2(exact.heights.size() == 1 && exact.heights[0] == guess.heights[0], qPrintable(item.text.text));
        }
    }
    QVERIFY(paragraphs > 0);
    // More than half must be estimated: with 30 paragraphs, 15 estimated fails because 30 is not
    // more than 30, and 16 passes. A list with one record or none is not held to this.
    if (list && run->records.recordCount() > 1)  // most lines of a list are told without a layout
        QVERIFY2(estimated * 2 > paragraphs, qPrintable(QStringLiteral("%1 of %2").arg(estimated).arg(paragraphs)));
}

// The first two rows are single lines the estimate can tell. Each other row holds something it
// cannot tell (no text, a line separator, a combining accent, another script, right-to-left text,
// or 400 characters wider than the page), so it must step aside. Bold lengths 6 and 7 cover
// "Autor:", "Lugar:" and "Título:".
void ReportPagesTest::estimateStepsAsideForWhatItCannotTell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boldLength");
    QTest::addColumn<bool>("estimated");
    QTest::newRow("short line") << "Autor:\u00a0Benito Pérez Galdós" << 6 << true;
    QTest::newRow("parts apart") << "Lugar:\u00a0Madrid\u2003\u2003Año:\u00a01885" << 6 << true;
    QTest::newRow("no text") << "" << 0 << false;
    QTest::newRow("line break") << "Primera\u2028segunda" << 0 << false;
    QTest::newRow("combining accent") << "Me\u0301xico" << 0 << false;
    QTest::newRow("another script") << "Título:\u00a0東京" << 7 << false;
    QTest::newRow("right to left") << "Título:\u00a0שלום" << 7 << false;
    QTest::newRow("wider than the page") << QString(400, u'm') << 0 << false;
}

// Whether the estimate steps aside or not, its heights must be exactly those of the layout, so
// stepping aside has to fall back to the same measure that laying out uses. Both height lists are
// copied into std::vector<qreal> so they compare as one type.
void ReportPagesTest::estimateStepsAsideForWhatItCannotTell()
{
    QFETCH(QString, text);
    QFETCH(int, boldLength);
    QFETCH(bool, estimated);
    QString error;
    const auto run = sampleRun(QStringLiteral("libros.rpt"), QString(), &error);
    QVERIFY2(run, qPrintable(error));
    const PageFrame frame(*run, printDate);
    const ParagraphLines guess = ParagraphMeasure(frame, true).measure(paragraph(text, boldLength), false);
    const ParagraphLines exact = ParagraphMeasure(frame, false).measure(paragraph(text, boldLength), false);
    QCOMPARE(guess.estimated, estimated);
    QCOMPARE(std::vector<qreal>(guess.heights.begin(), guess.heights.end()),
             std::vector<qreal>(exact.heights.begin(), exact.heights.end()));
}

void ReportPagesTest::pagesFoundByEstimateAreThoseFoundByLayout_data()
{
    reports_data();
}

// An estimating renderer and a laying-out one over the same run must give the same page count,
// with each page starting at the same block, item and line. A failing page is named from 1 with
// both starts, e.g. "page 3: 2.0.4 against 2.0.5".
void ReportPagesTest::pagesFoundByEstimateAreThoseFoundByLayout()
{
    QFETCH(QString, report);
    QFETCH(QString, formula);
    QString error;
    const auto run = sampleRun(report, formula, &error);
    QVERIFY2(run, qPrintable(error));
    ReportRenderer estimating(run, printDate, true);
    ReportRenderer layingOut(run, printDate, false);
    const Pagination estimated = allPages(estimating);
    const Pagination laidOut = allPages(layingOut);
    QCOMPARE(estimated.pageCount(), laidOut.pageCount());
    for (int page = 0; page < laidOut.pageCount(); ++page) {
        const FlowPosition a = estimated.start(page), b = laidOut.start(page);
        QVERIFY2(a == b, qPrintable(QStringLiteral("page %1: %2.%3.%4 against %5.%6.%7")
                                        .arg(page + 1).arg(a.block).arg(a.item).arg(a.line).arg(b.block).arg(b.item).arg(b.line)));
    }
}

void ReportPagesTest::everyLineLandsOnExactlyOnePage_data()
{
    reports_data();
}

// The pages are walked from the default FlowPosition until nextPage gives none, and the texts of
// all their lines are joined with nothing between them. That must equal the text of every item of
// every block joined the same way, so a dropped, repeated or misplaced line changes the result.
void ReportPagesTest::everyLineLandsOnExactlyOnePage()
{
    QFETCH(QString, report);
    QFETCH(QString, formula);
    QString error;
    const auto run = sampleRun(report, formula, &error);
    QVERIFY2(run, qPrintable(error));
    const PageFrame frame(*run, printDate);
    PageFlow flow(*run, frame);
    QString printed;
    std::optional<FlowPosition> page = FlowPosition{};
    int pages = 0;
    for (; page; page = flow.nextPage(*page), ++pages)
        printed += flow.composePage(*page).lineTexts().join(QString());

    const RecordFlow records(*run, frame);
    QString body;
    std::vector<FlowItem> items;
    for (int block = 0; block < records.blockCount(); ++block) {
        records.makeItems(block, items);
        for (const FlowItem& item : items)
            body += item.text.text;
    }
    QVERIFY(pages >= 1);
    QCOMPARE(printed.size(), body.size());
    QVERIFY(printed == body);
}

void ReportPagesTest::pagesPaintedOutOfOrderEqualPagesPaintedInOneGo_data()
{
    reports_data();
}

void ReportPagesTest::pagesPaintedOutOfOrderEqualPagesPaintedInOneGo()
{
    QFETCH(QString, report);
    QFETCH(QString, formula);
    QString error;
    const auto run = sampleRun(report, formula, &error);
    QVERIFY2(run, qPrintable(error));
    ReportRenderer inOneGo(run, printDate);
    const Pagination pages = allPages(inOneGo);
    std::vector<QImage> pictures;
    for (int page = 0; page < pages.pageCount(); ++page)
        pictures.push_back(inOneGo.pageImage(pages, page, kPictureScale));

    // Last page first, then every other page: each from its start alone.
    ReportRenderer onDemand(run, printDate);
    // With 5 pages the first loop gives 4, 2, 0 and the second 3, 1, so no page is painted right
    // after the one before it. With a single page the second loop starts at -1 and adds nothing.
    std::vector<int> order;
    for (int page = pages.pageCount() - 1; page >= 0; page -= 2)
        order.push_back(page);
    for (int page = pages.pageCount() - 2; page >= 0; page -= 2)
        order.push_back(page);
    for (int page : order)
        QVERIFY2(onDemand.pageImage(pages, page, kPictureScale) == pictures[std::size_t(page)], qPrintable(QString::number(page + 1)));
}

QTEST_MAIN(ReportPagesTest)
#include "tst_report_pages.moc"
