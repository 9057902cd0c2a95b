#pragma once
// Reading a rendered report back as text with pdftotext (poppler-utils), for the tests.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace reports::testing {

// The report tests read PDFs back with pdftotext; the project's set-up installs it, and a machine
// without it fails these tests rather than skipping them.
inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}
inline const char* const kNoPdfToText = "pdftotext (poppler-utils) is missing: tools/install-deps.sh installs it";

// Where a test function needs pdftotext. The Windows build is tested under wine, where there is no
// pdftotext.exe, and the Linux one cannot serve: a Linux program that wine starts for a Windows
// program hands nothing back through its pipes and never shows its end. There the check is skipped
// unless a Windows pdftotext.exe (poppler) is on the PATH.
#ifdef Q_OS_WIN
#define VELK_REQUIRE_PDFTOTEXT()                                                                                      \
    do {                                                                                                               \
        if (!reports::testing::havePdfToText())                                                                        \
            QSKIP("no pdftotext.exe on the PATH to read the PDF back (under wine the Linux one cannot answer a "      \
                  "Windows program)");                                                                                 \
    } while (false)
#else
#define VELK_REQUIRE_PDFTOTEXT() QVERIFY2(reports::testing::havePdfToText(), reports::testing::kNoPdfToText)
#endif

enum class TextOrder {
    Reading,  // as a reader would take it in (columns apart)
    Drawn,    // in the order the page draws its texts
};

// The text of every page, pages in order; empty when the file cannot be read.
inline QStringList pdfPages(const QString& pdfPath, TextOrder order = TextOrder::Reading)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")};
    if (order == TextOrder::Drawn)
        arguments.prepend(QStringLiteral("-raw"));
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Blanks, line breaks and non-breaking blanks of any kind made single blanks.
inline QString flattened(const QString& text)
{
    return text.simplified();
}

// The text without blanks and hyphens, for comparing long texts: pdftotext joins a line that
// ends in a hyphen to the next one, taking the hyphen away ("--" then reads "-").
inline QString comparable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace() && c != u'-')
            out.append(c);
    return out;
}

// The body of the pages: every page's text without the lines that each page repeats (title,
// headings, the line with the count and the date, page number), flattened, so that a text running
// over a page break reads as one.
inline QString bodyText(const QStringList& pages, const QStringList& repeatedLines, const QString& dateText)
{
    static const QRegularExpression pageNumber(QStringLiteral("^Página \\d+ de \\d+$"));
    static const QRegularExpression count(QStringLiteral("^\\d+ fichas?$"));
    QStringList kept;
    for (const QString& page : pages) {
        for (const QString& line : page.split(u'\n')) {
            const QString flat = flattened(line);
            if (flat.isEmpty() || repeatedLines.contains(flat) || flat.contains(dateText) || pageNumber.match(flat).hasMatch()
                || count.match(flat).hasMatch())
                continue;
            kept << flat;
        }
    }
    return kept.join(u' ');
}

}  // namespace reports::testing
