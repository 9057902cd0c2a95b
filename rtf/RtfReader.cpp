#include "RtfReader.h"

#include "Interpreter.h"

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
    Interpreter(rtf, into).run();
    into.setUndoRedoEnabled(undo);
    return {};
}

}  // namespace rtf
