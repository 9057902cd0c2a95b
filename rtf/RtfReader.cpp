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

Result read(const QByteArray& rtf, QTextDocument& into)
{
    into.clear();
    if (rtf.isEmpty())
        return Result::failure(QStringLiteral("el archivo está vacío"));
    if (!startsAsRtf(rtf))
        return Result::failure(QStringLiteral("el archivo no está en formato RTF"));

    const bool undo = into.isUndoRedoEnabled();
    into.setUndoRedoEnabled(false);
    Interpreter(rtf, into).run();
    into.setUndoRedoEnabled(undo);
    return Result::success();
}

}  // namespace rtf
