#pragma once
// The text of a report file as an editor saved it: UTF-8 (with or without a byte-order mark),
// UTF-16 with a byte-order mark (what Notepad calls "Unicode"), or the Windows Western code page
// (Windows-1252) of older editors. A file that is none of these is refused at the line of its
// first byte that does not fit, rather than read whole in the wrong characters: one bad byte in a
// UTF-8 file makes a message naming its line, not a file of garbled accents.
#include <QByteArray>
#include <QString>

namespace reports {

struct ReportText {
    QString text;          // without the byte-order mark
    bool refused = false;
    int line = 0;          // where the refused file went wrong, from 1; 0 for the whole file
    QString problem;       // why it was refused, in the reader's terms
};

ReportText decodeReportText(const QByteArray& bytes);

}  // namespace reports
