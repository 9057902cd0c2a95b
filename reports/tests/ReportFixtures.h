#pragma once
// Prepared reports over the sample library for the tests of pages, preview and output.
#include "PreparedReport.h"
#include "ReportRenderer.h"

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
        *error = prepared.error().message;
        return nullptr;
    }
    return std::make_shared<const PreparedReport>(std::move(prepared).value());
}

// The whole sample catalogue printed `times` over: a report long enough to be stopped halfway.
inline std::shared_ptr<const PreparedReport> longRun(int times, QString* error)
{
    core::Result<PreparedReport> prepared = prepareReport(sampleDb, sampleReport(QStringLiteral("libros.rpt")), QString());
    if (!prepared) {
        *error = prepared.error().message;
        return nullptr;
    }
    PreparedReport report = std::move(prepared).value();
    auto rows = std::make_shared<std::vector<int>>();
    for (int t = 0; t < times; ++t)
        for (int record = 0; record < report.records.recordCount(); ++record)
            rows->push_back(report.records.tableRow(record));
    report.records = jet::RecordSet(report.records.sharedTable(), std::move(rows));
    return std::make_shared<const PreparedReport>(std::move(report));
}

// Every page of the renderer's report, found in one go.
inline Pagination allPages(ReportRenderer& renderer)
{
    Pagination pages;
    WorkMonitor monitor;
    renderer.findAllPages(pages, monitor);
    return pages;
}

}  // namespace reports::testing
