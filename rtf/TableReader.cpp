/*
 * Builds the font and colour tables from the words and text that a caller passes in while it is
 * inside \fonttbl or \colortbl. A font entry is opened by \f, collects its name bytes and
 * settings, and is closed either by a ';' in the text or by the caller calling finishFontEntry().
 * It is then decoded with its own code page, or the document's code page when it has none. Colour
 * components build up in red_, green_ and blue_ until a ';' appends one colour and resets them.
 */
#include "TableReader.h"

#include <algorithm>

namespace rtf {

namespace {

// These limits bound both tables however long a document's tables are.
constexpr int maxFonts = 4096;
constexpr int maxColors = 65536;

}  // namespace

void TableReader::startFontTable()
{
    // No entry is open until the first \f.
    fontIndex_ = -1;
    fontName_.clear();
}

void TableReader::startColorTable()
{
    // -1 marks a component that has not been set since the last ';'.
    red_ = green_ = blue_ = -1;
}

void TableReader::fontWord(QByteArrayView word, bool hasParam, int param, int documentCodePage)
{
    // A new \f closes any entry still open. A \f with no parameter opens none, so the name bytes
    // that follow are dropped.
    if (word == "f") {
        finishFontEntry(documentCodePage);
        fontIndex_ = hasParam ? std::max(param, 0) : -1;
        font_ = FontEntry{};
        fontName_.clear();
    } else if (word == "fcharset") {
        font_.codePage = CodePage::forCharset(param);
    } else if (word == "cpg") {
        // An explicit \cpg outside 1..65535 leaves the code page from \fcharset as it was.
        if (param > 0 && param <= 65535)
            font_.codePage = param;
    } else if (word == "froman") {
        font_.hint = QFont::Serif;
    } else if (word == "fswiss") {
        font_.hint = QFont::SansSerif;
    } else if (word == "fmodern") {
        font_.hint = QFont::TypeWriter;
    } else if (word == "fscript") {
        font_.hint = QFont::Cursive;
    } else if (word == "fdecor") {
        font_.hint = QFont::Decorative;
    }
}

void TableReader::fontText(QByteArrayView bytes, int documentCodePage)
{
    // Each byte is handled on its own, so a run such as "Arial;Symbol;" can close several entries.
    // Names longer than 256 bytes are cut.
    for (char byte : bytes) {
        if (byte == ';')
            finishFontEntry(documentCodePage);
        else if (fontIndex_ >= 0 && fontName_.size() < 256)
            fontName_.append(byte);
    }
}

void TableReader::finishFontEntry(int documentCodePage)
{
    // Once the table is full, only an index already in it can still change. A repeated index
    // replaces the earlier entry.
    if (fontIndex_ >= 0 && (fonts_.size() < maxFonts || fonts_.contains(fontIndex_))) {
        const int codePage = font_.codePage > 0 ? font_.codePage : documentCodePage;
        // The name is decoded only here, when the entry is closed, with the code page that applied
        // at that point.
        font_.name = codePages_.decode(codePage, fontName_).trimmed();
        fonts_.insert(fontIndex_, font_);
    }
    fontIndex_ = -1;
    fontName_.clear();
}

void TableReader::colorWord(QByteArrayView word, int param)
{
    // "\red300" gives 255 and "\red-5" gives 0.
    const int component = std::clamp(param, 0, 255);
    if (word == "red")
        red_ = component;
    else if (word == "green")
        green_ = component;
    else if (word == "blue")
        blue_ = component;
}

void TableReader::colorText(QByteArrayView bytes)
{
    for (char byte : bytes) {
        // Only a ';' ends an entry, so any other text in the colour table is ignored.
        if (byte != ';' || colors_.size() >= maxColors)
            continue;
        // A ';' with no component set is the automatic entry. "\red255;" has only red set, so the
        // missing components count as 0 and it gives QColor(255, 0, 0).
        if (red_ < 0 && green_ < 0 && blue_ < 0)
            colors_.append(std::nullopt);
        else
            colors_.append(QColor(std::max(red_, 0), std::max(green_, 0), std::max(blue_, 0)));
        red_ = green_ = blue_ = -1;
    }
}

}  // namespace rtf
