// velk-bench-list: the result list of the books screen on the 50,000-book catalogue, on the
// offscreen platform, as a reader uses it once "Realizar consulta" has listed every book:
//  - "Buscar en todo": a word typed letter by letter (after the box took the focus, which gets
//    the search ready); for each key press, the time until the list shows its records. The figure
//    is the slowest key press (filter_keypress_50k_ms), the median is printed beside it.
//  - a click on a heading: the time until the list shows the records in that order, the first
//    click on the column (sort_50k_ms), then the second (descending).
// The same at 250,000 books when that catalogue is at hand (VELK_BENCH_ARCHIVE_250K).
#include "AppScreens.h"
#include "BenchFigures.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "Installation.h"
#include "MessageBox.h"
#include "ResultListTools.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "ShownSelection.h"
#include "Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace forms;

namespace {

// Processor time of the whole program (every thread), in milliseconds: on a busy machine it
// tells the work done apart from the waiting for a core.
double cpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

std::vector<double> cpuSpent;

// Runs `act`, then the event loop until the list shows a new set; milliseconds in between.
double untilShown(catalog::CatalogScreen* screen, const std::function<void()>& act)
{
    const double cpuBefore = cpuMs();
    QEventLoop loop;
    const auto connection = QObject::connect(screen->shownSelection(), &catalog::ShownSelection::shown, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    act();
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    cpuSpent.push_back(cpuMs() - cpuBefore);
    return double(clock.nsecsElapsed()) / 1e6;
}

struct ListFigures {
    double worstKeyMs = 0;
    double medianKeyMs = 0;
    double firstSortMs = 0;
    double secondSortMs = 0;
    int found = 0;
};

bool measure(const QString& file, int books, ListFigures& figures)
{
    data::setDatabasePathForTests(file);
    auto* screen = qobject_cast<catalog::CatalogScreen*>(showScreen(screens::kBooks));
    data::setDatabasePathForTests(QString());
    if (!screen)
        return false;
    screen->search();
    auto* data1 = screen->control<data::DataControl>("Data1");
    if (data1->recordCount() != books) {
        std::printf("La lista tiene %d fichas, no %d.\n", data1->recordCount(), books);
        return false;
    }
    QLineEdit* box = screen->listTools()->searchBox();
    box->setFocus();
    QThreadPool::globalInstance()->waitForDone();  // the search text made ready on focus

    std::vector<double> keys;
    cpuSpent.clear();
    for (const QChar c : QStringLiteral("cervantes")) {
        keys.push_back(untilShown(screen, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }));
    }
    std::printf("Cada tecla, ms de reloj (de procesador):");
    for (std::size_t k = 0; k < keys.size(); ++k)
        std::printf(" %.1f (%.1f)", keys[k], cpuSpent[k]);
    std::printf("\n");
    figures.worstKeyMs = *std::max_element(keys.begin(), keys.end());
    figures.medianKeyMs = bench::median(keys);
    figures.found = data1->recordCount();
    untilShown(screen, [&] { box->clear(); });

    auto* grid = screen->control<data::DataGrid>("DBGrid1");
    figures.firstSortMs = untilShown(screen, [&] { emit grid->sortRequested(2, Qt::AscendingOrder); });
    figures.secondSortMs = untilShown(screen, [&] { emit grid->sortRequested(2, Qt::DescendingOrder); });
    ScreenRegistry::instance().unloadAll();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool failed = false;
    const QString file = bench::benchCatalogue(&failed);
    if (file.isEmpty())
        return failed ? 1 : 0;
    app::prepareApplication(application);
    app::defineScreens();
    ScreenRegistry::instance().setEndHandler([] {});
    setMessageSink([](const Message& m) { std::printf("Mensaje: %s\n", qPrintable(m.text)); });

    ListFigures at50k;
    if (!measure(file, 50'000, at50k))
        return 1;
    std::printf("Buscar en todo, «cervantes» letra a letra sobre 50.000 libros: la tecla más lenta %.1f ms, "
                "la mediana %.1f ms (meta <= 16); quedan %d fichas\n",
                at50k.worstKeyMs, at50k.medianKeyMs, at50k.found);
    std::printf("Orden por «Autor» de 50.000 fichas: primer clic %.1f ms, segundo (descendente) %.1f ms (meta <= 100)\n",
                at50k.firstSortMs, at50k.secondSortMs);
    bench::Figures figures{{QStringLiteral("filter_keypress_50k_ms"), at50k.worstKeyMs},
                           {QStringLiteral("sort_50k_ms"), at50k.firstSortMs}};

    const QString large = bench::benchCatalogue250k(&failed);
    if (!large.isEmpty()) {
        ListFigures at250k;
        if (!measure(large, 250'000, at250k))
            return 1;
        std::printf("Lo mismo sobre 250.000 libros: tecla más lenta %.1f ms (mediana %.1f), orden %.1f ms\n",
                    at250k.worstKeyMs, at250k.medianKeyMs, at250k.firstSortMs);
        figures.push_back({QStringLiteral("filter_keypress_250k_ms"), at250k.worstKeyMs});
        figures.push_back({QStringLiteral("sort_250k_ms"), at250k.firstSortMs});
    } else if (failed) {
        return 1;
    }
    if (!bench::updateFigures(figures)) {
        std::printf("No se pudo escribir %s.\n", qPrintable(bench::figuresFile()));
        return 1;
    }
    std::printf("Cifras escritas en %s.\n", qPrintable(bench::figuresFile()));
    return 0;
}
