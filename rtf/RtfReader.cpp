#include "RtfReader.h"

#include "Interpreter.h"

#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

bool startsAsRtf(const QByteArray& rtf)
{
    qsizetype start = 0;
    while (start < rtf.size() && QChar::isSpace(uchar(rtf[start])))
        ++start;
    return QByteArrayView(rtf).sliced(start).startsWith("{\\rtf");
}

}  // namespace

core::Result<void> read(const QByteArray& rtf, QTextDocument& into)
{
    into.clear();
    if (rtf.isEmpty())
        return core::Error{QStringLiteral("el archivo está vacío")};
    if (!startsAsRtf(rtf))
        return core::Error{QStringLiteral("el archivo no está en formato RTF")};

    const bool undo = into.isUndoRedoEnabled();
    into.setUndoRedoEnabled(false);
    // One edit for the whole document: Qt works out where its tables lie once, at the end, rather
    // than over the whole document after every table and row.
    QTextCursor edit(&into);
    edit.beginEditBlock();
    Interpreter(rtf, into).run();
    edit.endEditBlock();
    into.setUndoRedoEnabled(undo);
    return {};
}

}  // namespace rtf
