// velk-bench-screens: how long the window goes without an answer while the books screen opens on
// the 50,000-book catalogue, on the offscreen platform. The menu is shown first; then its "Libros"
// button is clicked, which loads the table cold (the first load in this process). A 10 ms timer
// ticks on the GUI thread throughout; the figure is the longest gap between two ticks, from before
// the click until the books screen has been shown and painted
// (longest_stall_ms_opening_books). Also printed: the peak anonymous resident memory of this
// whole program and its reader process meanwhile, against the file's size.
#include "AnonMemory.h"
#include "AppScreens.h"
#include "BenchFigures.h"
#include "Installation.h"
#include "MessageBox.h"
#include "Screen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace forms;

namespace {

constexpr int kTickMs = 10;
constexpr int kSettleMs = 500;  // after the click handler returns: the first paints of the screen

double longestGapMs(const std::vector<qint64>& ticksNs)
{
    qint64 longest = 0;
    for (std::size_t i = 1; i < ticksNs.size(); ++i)
        longest = std::max(longest, ticksNs[i] - ticksNs[i - 1]);
    return double(longest) / 1e6;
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
    data::setDatabasePathForTests(file);
    ScreenRegistry::instance().setEndHandler([] {});
    setMessageSink([](const Message& m) { std::printf("Mensaje: %s\n", qPrintable(m.text)); });
    if (!showScreen(screens::kMenu))
        return 1;

    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> ticks;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });
    double openMs = 0;
    bench::AnonMemoryPeak memory("velk-mdbread");
    QTimer::singleShot(200, [&] {
        auto* books = qobject_cast<QAbstractButton*>(ScreenRegistry::instance().find(screens::kMenu)->control("Command1"));
        const qint64 before = clock.nsecsElapsed();
        memory.start();
        books->click();
        memory.stop();
        openMs = double(clock.nsecsElapsed() - before) / 1e6;
        // exit, not quit: quitting would first ask every window to close.
        QTimer::singleShot(kSettleMs, &application, [] { QCoreApplication::exit(0); });
    });
    ticker.start(kTickMs);
    application.exec();
    ticker.stop();

    if (!ScreenRegistry::instance().isLoaded(screens::kBooks)) {
        std::printf("No se abrió la pantalla de libros.\n");
        return 1;
    }
    const double stallMs = longestGapMs(ticks);
    std::printf("Apertura de la pantalla de libros (carga en frío): %.0f ms; pausa más larga de la ventana "
                "(temporizador de %d ms, %zu ticks): %.0f ms  (meta <= 100)\n",
                openMs, kTickMs, ticks.size(), stallMs);
    const double fileMib = double(QFileInfo(file).size()) / (1 << 20);
    std::printf("Memoria anónima residente máxima del programa entero y su lector al abrirla: %.1f MiB (VELK %.1f); "
                "archivo %.1f MiB  -> %.2f\n",
                memory.peakMib(), memory.selfAtPeakMib(), fileMib, memory.peakMib() / fileMib);
    if (!bench::updateFigures({{QStringLiteral("longest_stall_ms_opening_books"), stallMs}})) {
        std::printf("No se pudo escribir %s.\n", qPrintable(bench::figuresFile()));
        return 1;
    }
    std::printf("Cifra escrita en %s.\n", qPrintable(bench::figuresFile()));
    ScreenRegistry::instance().unloadAll();
    return 0;
}
