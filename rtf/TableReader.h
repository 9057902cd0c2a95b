#pragma once
// Reads the font table (\fonttbl) and the colour table (\colortbl) of a document, entry by entry,
// as their control words and text arrive.
#include "CodePage.h"
#include "Tables.h"

#include <QByteArray>
#include <QByteArrayView>

namespace rtf {

class TableReader {
public:
    explicit TableReader(CodePage& codePages) : codePages_(codePages) {}

    const FontTable& fonts() const { return fonts_; }
    const ColorTable& colors() const { return colors_; }

    void startFontTable();
    void fontWord(QByteArrayView word, bool hasParam, int param, int documentCodePage);
    void fontText(QByteArrayView bytes, int documentCodePage);
    // Closes the entry being read (at its ';' or at the end of its group).
    void finishFontEntry(int documentCodePage);

    void startColorTable();
    void colorWord(QByteArrayView word, int param);
    void colorText(QByteArrayView bytes);

private:
    CodePage& codePages_;
    FontTable fonts_;
    ColorTable colors_;

    int fontIndex_ = -1;  // the font table entry being read
    FontEntry font_;
    QByteArray fontName_;
    int red_ = -1, green_ = -1, blue_ = -1;
};

}  // namespace rtf
