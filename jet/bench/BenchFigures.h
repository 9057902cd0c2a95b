#pragma once
// Measuring helpers of velk-bench: wall and CPU clocks, resident memory, medians, and running
// another program the way a shell would.
#include <QString>
#include <QStringList>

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

}  // namespace bench
