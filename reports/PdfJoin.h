#pragma once
// Joins PDF files that each hold some of the pages of one document, in order, into one file. A
// long report is written in parts on several threads at once (ReportPdf.h) and then joined with
// qpdf: the pages of every part are added, in order, to the document of the first part, which
// gives the joined file its catalogue and its information (title, creator), and the result is
// written once. Each part embeds a subset of its own of a font under the same name, so the fonts
// of each part take a tag of their own before their names, lest a reader take two subsets for one.
//
// A part that qpdf cannot read without repairing it is refused: nothing is then worth keeping of
// what was written, and the message says so in the reader's terms.
#include "Result.h"

#include <QList>

class QIODevice;

namespace reports {

core::Result<void> joinPdfParts(const QList<QIODevice*>& parts, QIODevice& out);

}  // namespace reports
