#pragma once
// Turns group state into Qt text formats. Only what the document sets is written into a format,
// so that text the document does not format shows in the reader's default font.
#include "GroupState.h"
#include "Tables.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace rtf {

// Twips (1/1440 inch) to the text layout's pixels at 96 pixels per inch.
inline double twipsToPixels(int twips) { return twips / 15.0; }

QTextCharFormat charFormat(const CharState& state, int defaultFont, const FontTable& fonts,
                           const ColorTable& colors);
QTextBlockFormat blockFormat(const ParaState& state);

}  // namespace rtf
