#pragma once
// What an RTF group carries and restores on its closing brace: the character and paragraph
// properties, the \uc fallback length and the destination its text goes to.
#include <QList>

namespace rtf {

struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    enum Caps { NoCaps, AllCaps, SmallCaps } caps = NoCaps;
    enum Vertical { Baseline, Superscript, Subscript } vertical = Baseline;
    int font = -1;        // font table index; -1: the document's default font (\deff)
    int halfPoints = 0;   // \fs; 0: the size the document's reader gives to unformatted text
    int foreground = 0;   // colour table index; 0: automatic
    int background = 0;   // colour table index; 0: none
};

struct ParaState {
    enum Alignment { Left, Centre, Right, Justify } alignment = Left;
    int leftIndent = 0;   // twips, like every measure here
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;  // \sl: >0 at least, <0 exactly, 0 single
    bool lineMultiple = false;  // \slmult1: \sl is a multiple of single spacing (240 = 1)
    QList<int> tabStops;
    bool inTable = false;
    int list = 0;         // \ls: the list the paragraph belongs to, 0 none
};

enum class Destination {
    Text,        // the document's own text
    ListText,    // the bullet or number written before a list item (\listtext, \pntext)
    Skip,        // a destination not shown: its whole group is passed over
    Fonts,       // the font table
    Colors,      // the colour table
    Picture,
};

struct GroupState {
    CharState character;
    ParaState paragraph;
    int unicodeFallback = 1;  // \ucN: bytes standing for each \u character in older readers
    Destination destination = Destination::Text;
};

}  // namespace rtf
