#pragma once
// Reads a Rich Text Format document into a QTextDocument.
//
// Text the document does not format takes `into`'s default font, which the caller sets before
// reading. Damaged documents (unbalanced braces, truncation, absurd numbers, deep nesting,
// binary garbage) are read as far as they make sense; only input that is not RTF at all fails.
#include "Result.h"

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Replaces the content of `into` with the document. On failure `into` is left empty and the
// result carries the reason, in Spanish, as a phrase that follows "…: ".
core::Result<void> read(const QByteArray& rtf, QTextDocument& into);

}  // namespace rtf
