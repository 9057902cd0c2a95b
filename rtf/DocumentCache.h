#pragma once
// The documents the rich-text boxes show, each parsed once per state of its file: a box that
// loads a file unchanged since it was parsed (same size, modification time and identity) shows
// the document parsed then; a changed file is parsed again. The documents are the GUI thread's
// and are let go when the application ends.
#include "FileStamp.h"

#include <QString>

#include <memory>

class QTextDocument;

namespace rtf {

// The document parsed from the file in the state of stamp; null when there is none.
std::shared_ptr<QTextDocument> cachedDocument(const QString& filePath, const core::FileStamp& stamp);
// Keeps the document parsed from the file in the state of stamp, in place of any other of it.
void keepDocument(const QString& filePath, const core::FileStamp& stamp, std::shared_ptr<QTextDocument> document);

}  // namespace rtf
