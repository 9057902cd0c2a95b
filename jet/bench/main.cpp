// velk-bench: how fast and how lean the engine is on a catalogue of 50,000 books and 10,000
// periodicals. Prints, in one run, and writes to the figures file:
//  - the cold load of Libros (first open in this process) against `mdb-export <file> Libros`
//    (cold_load_vs_mdb_export);
//  - the peak anonymous resident memory of VELK and its reader process added up while Libros
//    loads, against the file's size (memory_all_processes_vs_file);
//  - a warm search as the books screen runs it (whole table in IdFicha order, then two `like`
//    criteria, then the record count), median of many runs, against one plain memmem pass over
//    the same columns' folded text (search_vs_scan_floor);
//  - the peak resident memory after loading both catalogue tables, against the file's size.
#include "AnonMemory.h"
#include "BenchFigures.h"
#include "Database.h"
#include "TableCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace bench;

namespace {

constexpr int kSearchRuns = 41;
const char* const kWholeTable = "Select * from Libros order by Libros.IdFicha";
const char* const kTwoCriteria =
    "Select * from Libros where Libros.Autor like '*garc*' and Libros.Año like '*18*' order by Libros.IdFicha";

// The floor of a search: one pass over the folded text of both searched columns.
std::size_t scanFloor(const jet::Table& table)
{
    std::size_t hits = 0;
    const std::pair<const char16_t*, const char*> criteria[] = {{u"Autor", "garc"}, {u"Año", "18"}};
    for (const auto& [field, needle] : criteria) {
        const std::string& arena = table.folded(table.columnIndex(field)).arena();
        const std::size_t length = std::strlen(needle);
        const char* at = arena.data();
        const char* end = arena.data() + arena.size();
        while (const void* found = memmem(at, std::size_t(end - at), needle, length)) {
            ++hits;
            at = static_cast<const char*>(found) + length;
        }
    }
    return hits;
}

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool failed = false;
    const QString file = benchCatalogue(&failed);
    if (file.isEmpty())
        return failed ? 1 : 0;
    const double fileMb = double(QFileInfo(file).size()) / (1 << 20);
    std::printf("Archivo: %s (%.1f MiB)\n\n", qPrintable(file), fileMb);

    // Cold load against mdb-export, timed on either side of it.
    const double exportBefore = runProgram(QStringLiteral("mdb-export"), {file, QStringLiteral("Libros")});
    const CpuTimes cpu0 = cpuTimes();
    AnonMemoryPeak memory("velk-mdbread");
    memory.start();
    QElapsedTimer clock;
    clock.start();
    const auto libros = jet::loadTable(file, QStringLiteral("Libros"));
    const double coldMs = msSince(clock);
    memory.stop();
    const CpuTimes cpu1 = cpuTimes();
    const double exportAfter = runProgram(QStringLiteral("mdb-export"), {file, QStringLiteral("Libros")});
    const CpuTimes cpu2 = cpuTimes();
    if (!libros) {
        std::printf("Error: %s\n", qPrintable(libros.error().message));
        return 1;
    }
    const double exportMs = (exportBefore + exportAfter) / 2 * 1000;
    const double ourCpu = (cpu1.self - cpu0.self) + (cpu1.children - cpu0.children);
    const double exportCpu = cpu2.children - cpu1.children;
    std::printf("Carga en frío de Libros (%d fichas): %.0f ms; mdb-export: %.0f ms (%.0f y %.0f)  -> %.2f  (meta <= 0.5)\n",
                libros.value()->rowCount(), coldMs, exportMs, exportBefore * 1000, exportAfter * 1000,
                coldMs / exportMs);
    std::printf("  tiempo de CPU: %.0f ms (VELK %.0f, velk-mdbread %.0f); mdb-export: %.0f ms  -> %.2f\n\n",
                ourCpu * 1000, (cpu1.self - cpu0.self) * 1000, (cpu1.children - cpu0.children) * 1000,
                exportCpu * 1000, ourCpu / exportCpu);
    std::printf("Memoria anónima residente máxima durante la carga: %.1f MiB (VELK %.1f, velk-mdbread %.1f; "
                "máximo del lector %.1f; %d muestras); archivo %.1f MiB  -> %.2f  (meta <= 1)\n\n",
                memory.peakMib(), memory.selfAtPeakMib(), memory.peakMib() - memory.selfAtPeakMib(),
                memory.childPeakMib(), memory.samples(), fileMb, memory.peakMib() / fileMb);

    // Warm search, as the books screen runs it.
    int found = -1;
    std::vector<double> searches;
    for (int run = 0; run <= kSearchRuns; ++run) {
        clock.restart();
        const auto whole = jet::openRecordSource(file, QString::fromUtf8(kWholeTable));
        const auto chosen = jet::openRecordSource(file, QString::fromUtf8(kTwoCriteria));
        if (!whole || !chosen) {
            std::printf("Error: %s\n", qPrintable(whole ? chosen.error().message : whole.error().message));
            return 1;
        }
        found = chosen.value().recordCount();
        if (run > 0)  // the first run builds the folded text and the order once per snapshot
            searches.push_back(msSince(clock));
    }
    std::vector<double> floors;
    std::size_t hits = 0;
    for (int run = 0; run < kSearchRuns; ++run) {
        clock.restart();
        hits = scanFloor(*libros.value());
        floors.push_back(msSince(clock));
    }
    const double searchMs = median(searches);
    const double floorMs = median(floors);
    std::printf("Búsqueda en caliente (%d fichas halladas): mediana %.2f ms; recorrido memmem: %.2f ms (%zu apariciones)"
                "  -> %.2f  (meta <= 2)\n\n",
                found, searchMs, floorMs, hits, searchMs / floorMs);

    // Memory with both catalogue tables loaded.
    const auto revistas = jet::loadTable(file, QStringLiteral("Revistas"));
    if (!revistas) {
        std::printf("Error: %s\n", qPrintable(revistas.error().message));
        return 1;
    }
    const double peakMb = double(residentKb("VmHWM")) / 1024;
    const double tablesMb = double(libros.value()->memoryBytes() + revistas.value()->memoryBytes()) / (1 << 20);
    std::printf("Memoria residente máxima con Libros y Revistas: %.1f MiB (ahora %.1f MiB; tablas %.1f MiB con el "
                "texto plegado); archivo %.1f MiB  -> %.2f  (meta <= 1)\n",
                peakMb, double(residentKb("VmRSS")) / 1024, tablesMb, fileMb, peakMb / fileMb);

    const Figures figures{{QStringLiteral("cold_load_vs_mdb_export"), coldMs / exportMs},
                          {QStringLiteral("memory_all_processes_vs_file"), memory.peakMib() / fileMb},
                          {QStringLiteral("search_vs_scan_floor"), searchMs / floorMs}};
    if (!updateFigures(figures)) {
        std::printf("No se pudo escribir %s.\n", qPrintable(figuresFile()));
        return 1;
    }
    std::printf("\nCifras escritas en %s.\n", qPrintable(figuresFile()));
    return 0;
}
