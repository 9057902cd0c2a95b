// libFuzzer target: any bytes as a selection formula and as a report file. A formula that is
// accepted must read back the same from its canonical text; neither parser may crash or hang.
#include "ReportFile.h"
#include "SelectionFormula.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString formula = QString::fromUtf8(bytes);
    const auto parsed = reports::parseSelectionFormula(formula);
    if (parsed.has_value()) {
        const QString canonical = reports::formulaText(parsed.value());
        const auto again = reports::parseSelectionFormula(canonical);
        if (!again.has_value() || reports::formulaText(again.value()) != canonical)
            std::abort();
    } else if (parsed.error().message.isEmpty()) {
        std::abort();
    }

    const auto report = reports::parseReportFile(bytes, QStringLiteral("fuzz.rpt"));
    if (!report.has_value() && report.error().message.isEmpty())
        std::abort();
    return 0;
}
