#pragma once
// Measuring helpers of the benchmarks: wall and CPU clocks, resident memory, medians, running
// another program the way a shell would, the unpacked benchmark catalogue and the figures file.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace bench {

struct CpuTimes {
    double self = 0;      // this process, user + system seconds
    double children = 0;  // finished children
};
CpuTimes cpuTimes();

double median(std::vector<double> values);

// Kilobytes, from /proc/self/status ("VmHWM" the peak, "VmRSS" the current).
long residentKb(const char* field);

// Runs a program with its standard output thrown away (or sent to outputFile); its wall seconds,
// or a negative number when it could not run or failed.
double runProgram(const QString& program, const QStringList& arguments, const QString& outputFile = {});

// The 50,000-book catalogue, unpacked once into the build tree. Empty when the archive is not
// there (the reason is printed: the caller measures nothing and ends well) or cannot be unpacked
// (*failed is set).
QString benchCatalogue(bool* failed);
// The same for the 250,000-book catalogue, where one is at hand.
QString benchCatalogue250k(bool* failed);

// Writes these figures into the JSON object of the figures file, keeping every other key there:
// each benchmark program owns its own keys.
using Figures = std::vector<std::pair<QString, double>>;
bool updateFigures(const Figures& figures);
QString figuresFile();

}  // namespace bench
