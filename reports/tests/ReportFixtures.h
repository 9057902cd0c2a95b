#pragma once
// Prepared reports over the sample library for the tests of pages, preview and output.
#include "PreparedReport.h"

#include <QDir>
#include <QString>

#include <memory>

namespace reports::testing {

inline const QString sampleDb = QStringLiteral(VELK_TESTDATA "/velk-sample.mdb");
inline const QDate printDate(2024, 3, 5);

inline QString sampleReport(const QString& name)
{
    return QDir(VELK_SAMPLE_DIR).filePath(name);
}

// The report over the sample library; null (and the message in `error`) when it cannot be prepared.
inline std::shared_ptr<const PreparedReport> sampleRun(const QString& reportName, const QString& formula, QString* error)
{
    core::Result<PreparedReport> prepared = prepareReport(sampleDb, sampleReport(reportName), formula);
    if (!prepared) {
        *error = prepared.error();
        return nullptr;
    }
    return std::make_shared<const PreparedReport>(std::move(prepared).value());
}

// The whole sample catalogue printed `times` over: a report long enough to be stopped halfway.
inline std::shared_ptr<const PreparedReport> longRun(int times, QString* error)
{
    core::Result<PreparedReport> prepared = prepareReport(sampleDb, sampleReport(QStringLiteral("libros.rpt")), QString());
    if (!prepared) {
        *error = prepared.error();
        return nullptr;
    }
    PreparedReport report = std::move(prepared).value();
    const std::vector<int> once = report.selected;
    for (int t = 1; t < times; ++t)
        report.selected.insert(report.selected.end(), once.begin(), once.end());
    return std::make_shared<const PreparedReport>(std::move(report));
}

}  // namespace reports::testing
