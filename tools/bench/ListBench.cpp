// velk-bench-list: the result list of the books screen on the 50,000-book catalogue, on the
// offscreen platform, as a reader uses it once "Realizar consulta" has listed every book:
//  - "Buscar en todo": a word typed letter by letter (after the box took the focus, which gets
//    the search ready); for each key press, the time until the list shows its records. The figure
//    is the slowest key press (filter_keypress_50k_ms), the median is printed beside it.
//  - a click on a heading: the time until the list shows the records in that order, the first
//    click on the column (sort_50k_ms), then the second (descending).
//  - "Exportar…": the whole list saved as a CSV file, as the reader saves it (with its progress
//    window): the time (export_csv_50k_ms), how much the peak of resident memory grew meanwhile
//    (export_csv_50k_peak_mib), and the longest time the window went without handling its events
//    (export_csv_50k_pause_ms). The reference, in the same run: the same file made whole in memory
//    first, then written, as an export once was.
// The same at 250,000 books when that catalogue is at hand (VELK_BENCH_ARCHIVE_250K).
#include "AppScreens.h"
#include "BenchFigures.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "Installation.h"
#include "RecordSetModel.h"
#include "RecordsText.h"
#include "MessageBox.h"
#include "ResultListTools.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "ShownSelection.h"
#include "Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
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

struct ExportFigures {
    double ms = 0;
    double peakGrowthMib = 0;
    double longestPauseMs = 0;
    double fileMib = 0;
    double referenceMs = 0;
    double referencePeakGrowthMib = 0;
};

// The peak of resident memory starts again from the present (Linux's clear_refs).
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Runs `work` with a timer on the window's thread; the longest gap between two of its ticks.
double longestPause(const std::function<void()>& work)
{
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    tick.start(5);
    sinceTick.start();
    work();
    longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
    return longest;
}

bool measureExport(catalog::CatalogScreen* screen, ExportFigures& figures)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lista.csv"));
    const double baseMib = double(bench::residentKb("VmRSS")) / 1024;
    resetPeakMemory();
    QElapsedTimer clock;
    bool written = false;
    figures.longestPauseMs = longestPause([&] {
        clock.start();
        written = screen->listTools()->exportTo(path);
        figures.ms = double(clock.nsecsElapsed()) / 1e6;
    });
    figures.peakGrowthMib = double(bench::residentKb("VmHWM")) / 1024 - baseMib;
    figures.fileMib = double(QFileInfo(path).size()) / (1 << 20);
    if (!written)
        return false;

    // The reference: the whole file in memory, then written.
    const double referenceBaseMib = double(bench::residentKb("VmRSS")) / 1024;
    resetPeakMemory();
    clock.start();
    {
        const QByteArray whole = data::csvFile(screen->control<data::DataGrid>("DBGrid1")->model()->recordSet(),
                                               data::csvSeparator(QLocale::system()));
        QFile file(folder.filePath(QStringLiteral("entera.csv")));
        if (!file.open(QIODevice::WriteOnly) || file.write(whole) != whole.size())
            return false;
    }
    figures.referenceMs = double(clock.nsecsElapsed()) / 1e6;
    figures.referencePeakGrowthMib = double(bench::residentKb("VmHWM")) / 1024 - referenceBaseMib;
    return true;
}

bool measure(const QString& file, int books, ListFigures& figures, ExportFigures* exported = nullptr)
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
    const bool exportMeasured = !exported || measureExport(screen, *exported);
    ScreenRegistry::instance().unloadAll();
    return exportMeasured;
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
    ExportFigures export50k;
    if (!measure(file, 50'000, at50k, &export50k))
        return 1;
    std::printf("Buscar en todo, «cervantes» letra a letra sobre 50.000 libros: la tecla más lenta %.1f ms, "
                "la mediana %.1f ms (meta <= 16); quedan %d fichas\n",
                at50k.worstKeyMs, at50k.medianKeyMs, at50k.found);
    std::printf("Orden por «Autor» de 50.000 fichas: primer clic %.1f ms, segundo (descendente) %.1f ms (meta <= 100)\n",
                at50k.firstSortMs, at50k.secondSortMs);
    std::printf("Exportar las 50.000 fichas como CSV (%.1f MB): %.0f ms, la memoria residente creció %.1f MiB en su punto "
                "más alto, la ventana estuvo a lo sumo %.1f ms sin atender sus eventos. Referencia, el archivo entero "
                "en memoria y luego escrito: %.0f ms, %.1f MiB (razón de memoria %.2f)\n",
                export50k.fileMib, export50k.ms, export50k.peakGrowthMib, export50k.longestPauseMs, export50k.referenceMs,
                export50k.referencePeakGrowthMib,
                export50k.referencePeakGrowthMib > 0 ? export50k.peakGrowthMib / export50k.referencePeakGrowthMib : 0.0);
    bench::Figures figures{{QStringLiteral("filter_keypress_50k_ms"), at50k.worstKeyMs},
                           {QStringLiteral("sort_50k_ms"), at50k.firstSortMs},
                           {QStringLiteral("export_csv_50k_ms"), export50k.ms},
                           {QStringLiteral("export_csv_50k_peak_mib"), export50k.peakGrowthMib},
                           {QStringLiteral("export_csv_50k_pause_ms"), export50k.longestPauseMs}};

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
