/*
 * Reads each part whole and strictly, tags its fonts, then moves the pages of parts two onward
 * into the first part's document and writes that once through a pipeline into `out`. Any warning,
 * a part that cannot be rewound, or an exception from qpdf ends the join with the same message;
 * only a failed write to `out` gets a message of its own.
 */
#include "PdfJoin.h"

#include <QByteArray>
#include <QIODevice>
#include <QtDebug>

#include <qpdf/Pl_Function.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace reports {
namespace {

const QString kCannotJoin = QStringLiteral("las partes del documento no se pudieron reunir");

// One part, read whole: qpdf reads its objects from these bytes while the joined file is written.
struct Part {
    QByteArray bytes;
    std::unique_ptr<QPDF> pdf = std::make_unique<QPDF>();
};

void readStrictly(Part& part, int number)
{
    part.pdf->setSuppressWarnings(true);
    // With recovery off, a damaged part fails or leaves warnings instead of being repaired
    // quietly; the warnings are not printed but still count for failOnWarnings.
    part.pdf->setAttemptRecovery(false);
    const std::string name = "parte " + std::to_string(number + 1);
    part.pdf->processMemoryFile(name.c_str(), part.bytes.constData(), std::size_t(part.bytes.size()));
}

// "VELKAB+" for the second part: six capital letters, as a subset tag is written.
std::string fontTag(int part)
{
    // For part 27 this gives "VELKBB+"; after 676 parts the letters start over.
    return std::string("VELK") + char('A' + part / 26 % 26) + char('A' + part % 26) + '+';
}

std::string withTag(const std::string& fontName, const std::string& tag)
{
    // A name already tagged ("/ABCDEF+DejaVuSans") loses its own tag.
    const bool tagged = fontName.size() > 8 && fontName[7] == '+';
    return "/" + tag + fontName.substr(tagged ? 8 : 1);
}

void tagFonts(QPDF& pdf, int part)
{
    const std::string tag = fontTag(part);
    // Both keys are renamed in every dictionary, so a font dictionary and its descriptor carry the
    // same tag.
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isDictionary())
            continue;
        for (const char* key : {"/BaseFont", "/FontName"}) {
            QPDFObjectHandle name = object.getKey(key);
            if (name.isName())
                object.replaceKey(key, QPDFObjectHandle::newName(withTag(name.getName(), tag)));
        }
    }
}

void failOnWarnings(const QPDF& pdf)
{
    if (pdf.anyWarnings())
        throw std::runtime_error("the part needed repairing");
}

}  // namespace

core::Result<void> joinPdfParts(const QList<QIODevice*>& parts, QIODevice& out)
{
    if (parts.isEmpty())
        return core::Error{kCannotJoin};
    // All parts stay alive until the write ends, because the pages added from the later parts
    // still refer to objects in their own documents.
    std::vector<Part> read(std::size_t(parts.size()));
    try {
        for (int p = 0; p < parts.size(); ++p) {
            Part& part = read[std::size_t(p)];
            // readAll reads from the current position, so each part is rewound first.
            if (!parts[p]->seek(0))
                throw std::runtime_error("a part cannot be read from its start");
            part.bytes = parts[p]->readAll();
            readStrictly(part, p);
            tagFonts(*part.pdf, p);
            failOnWarnings(*part.pdf);
        }
        QPDF& joined = *read.front().pdf;
        QPDFPageDocumentHelper pages(joined);
        for (std::size_t p = 1; p < read.size(); ++p) {
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*read[p].pdf).getAllPages())
                pages.addPage(page, false);
            // Warnings raised while a part's pages are copied also end the join.
            failOnWarnings(*read[p].pdf);
        }
        failOnWarnings(joined);

        // A write that fails (a full disk, a cancelled save) ends the join at once.
        bool written = true;
        // A short write counts as a failure, and the exception stops qpdf's writer at once.
        Pl_Function toDevice("VELK", nullptr, [&out, &written](unsigned char const* data, size_t size) {
            written = out.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
            if (!written)
                throw std::runtime_error("the joined file could not be written");
        });
        QPDFWriter writer(joined);
        writer.setOutputPipeline(&toDevice);
        try {
            writer.write();
        } catch (const std::exception&) {
            // `written` tells a failed write to `out` from any other error, which goes on to the
            // outer handler and its general message.
            if (!written)
                return core::Error{kCannotJoin + QStringLiteral(" (no se pudo escribir el archivo)")};
            throw;
        }
    } catch (const std::exception& e) {
        qWarning("PDF join: %s", e.what());
        return core::Error{kCannotJoin};
    }
    return {};
}

}  // namespace reports
