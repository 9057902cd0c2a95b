// The preview's view of the pages: it paints only the pages in view, paints a page again when the
// count it showed is no longer the one known, and the window's buttons turn the pages and tell
// which page is shown.
#include "ReportFixtures.h"
#include "ReportPageView.h"
#include "ReportPreviewWindow.h"
#include "ReportRenderer.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

using namespace reports;
using namespace reports::testing;

namespace {

const QString booksTitle = QStringLiteral("VELK - Impresión de fichas de libros");

// Builds its own renderer, so the full Pagination is found apart from the renderer the view paints
// with. It calls the fixtures' allPages, which it hides by name.
Pagination allPages(const std::shared_ptr<const PreparedReport>& run)
{
    ReportRenderer renderer(run, printDate);
    return testing::allPages(renderer);
}

// The first page as the view shows it.
QImage shownFirstPage(ReportPageView& view)
{
    // Grabs from the viewport only the rectangle of page 0, so the picture is what the view shows
    // of that page.
    return view.viewport()->grab(view.pageRect(0)).toImage();
}

QAction* toolButton(ReportPreviewWindow& window, const QString& text)
{
    for (QAction* action : window.findChild<QToolBar*>()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QString pageLabel(ReportPreviewWindow& window)
{
    // The page label is the first label whose text starts with "Página"; when there is none, the
    // empty string makes the caller's comparison fail.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Página")))
            return label->text();
    return {};
}

}  // namespace

class ReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void onlyThePagesInViewArePainted();
    void pagesInViewArePaintedAgainWhenTheCountGrows();
    void buttonsTurnThePagesAndTheLabelFollows();
};

// In a 600 by 700 view, a run of more than 100 pages must paint page 0 and at most one other page
// once shown; each pagePainted signal carries the page index first. Making the last page current
// must then paint that page.
void ReportPreviewTest::onlyThePagesInViewArePainted()
{
    QString error;
    const auto run = longRun(20, &error);
    QVERIFY2(run, qPrintable(error));
    const Pagination pages = allPages(run);
    QVERIFY(pages.pageCount() > 100);
    ReportRenderer renderer(run, printDate);
    ReportPageView view(nullptr);
    view.resize(600, 700);
    QSignalSpy painted(&view, &ReportPageView::pagePainted);
    view.setPages(&renderer, &pages);
    view.show();
    // Painting happens through the event loop after show, so the spy is polled until a signal
    // arrives.
    QTRY_VERIFY(!painted.isEmpty());
    QSet<int> paintedPages;
    for (const QList<QVariant>& signal : painted)
        paintedPages << signal.first().toInt();
    QVERIFY(paintedPages.contains(0));
    QVERIFY2(paintedPages.size() <= 2, qPrintable(QString::number(paintedPages.size())));

    painted.clear();
    view.setCurrentPage(pages.pageCount() - 1);
    QTRY_VERIFY(!painted.isEmpty());
    QCOMPARE(painted.last().first().toInt(), pages.pageCount() - 1);
    QCOMPARE(view.currentPage(), pages.pageCount() - 1);
}

// The view first gets a Pagination holding only the first page and then learns of the rest through
// pagesChanged. Its first page must change, and must then match the first page of a view given the
// full Pagination from the start.
void ReportPreviewTest::pagesInViewArePaintedAgainWhenTheCountGrows()
{
    QString error;
    const auto run = sampleRun(QStringLiteral("libros.rpt"), QString(), &error);
    QVERIFY2(run, qPrintable(error));
    const Pagination all = allPages(run);
    QVERIFY(all.pageCount() > 1);

    ReportRenderer renderer(run, printDate);
    Pagination growing;  // the first page only, as when the preview opens
    ReportPageView view(nullptr);
    view.resize(400, 900);  // the whole first page in view, its foot too
    view.setPages(&renderer, &growing);
    view.show();
    // The whole page must lie inside the viewport, or the footer with the page count would fall
    // outside the grabbed pictures.
    QVERIFY(view.viewport()->rect().contains(view.pageRect(0)));
    const QImage provisional = shownFirstPage(view);
    growing.append(all.startsAfter(1), true);
    view.pagesChanged();
    const QImage final = shownFirstPage(view);

    ReportPageView counted(nullptr);
    counted.resize(400, 900);
    counted.setPages(&renderer, &all);
    counted.show();
    QVERIFY(provisional != final);  // "Página 1 de 1" is no more
    QCOMPARE(final, shownFirstPage(counted));
}

// The view counts pages from 0 and the label from 1: two presses of Siguiente make page 2 current
// and the label read "Página 3 de N". Then pages + 2 more presses must stop at the last page.
void ReportPreviewTest::buttonsTurnThePagesAndTheLabelFollows()
{
    QString error;
    const auto run = sampleRun(QStringLiteral("libros.rpt"), QString(), &error);
    QVERIFY2(run, qPrintable(error));
    ReportPreviewWindow window(run, booksTitle, printDate, nullptr);
    window.show();
    QTRY_VERIFY(window.pageCountFinal());
    const int pages = window.pageCount();
    QVERIFY(pages > 2);
    QCOMPARE(pageLabel(window), QStringLiteral("Página 1 de %1").arg(pages));

    QAction* next = toolButton(window, QStringLiteral("Siguiente"));
    QAction* previous = toolButton(window, QStringLiteral("Anterior"));
    QVERIFY(next && previous);
    next->trigger();
    next->trigger();
    QCOMPARE(window.pageView()->currentPage(), 2);
    QCOMPARE(pageLabel(window), QStringLiteral("Página 3 de %1").arg(pages));
    previous->trigger();
    QCOMPARE(pageLabel(window), QStringLiteral("Página 2 de %1").arg(pages));
    for (int i = 0; i < pages + 2; ++i)
        next->trigger();
    QCOMPARE(pageLabel(window), QStringLiteral("Página %1 de %1").arg(pages));
}

QTEST_MAIN(ReportPreviewTest)
#include "tst_report_preview.moc"
