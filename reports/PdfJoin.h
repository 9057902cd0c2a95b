#pragma once
// Joins PDF files that each hold some of the pages of one document, in order, into one file. A
// long report is written in parts, one on each core of the machine at once, and then joined: the
// objects of every part are copied as they are, numbered after one another, and one page tree
// takes in the pages of all the parts. The first part gives the document its catalogue and its
// information (title, creator).
//
// Only files as QPdfWriter writes them are understood (a cross-reference table, no object
// streams); anything else is refused, and nothing is then worth keeping of what was written.
#include "Result.h"

#include <QList>

class QIODevice;

namespace reports {

core::Result<void> joinPdfParts(const QList<QIODevice*>& parts, QIODevice& out);

}  // namespace reports
