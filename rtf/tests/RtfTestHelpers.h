#pragma once
// Helpers shared by the reader's tests: the document's text as written (no Qt clean-up of
// special spaces), and the formats found at a piece of text.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace rtftest {

// The document's characters, paragraphs separated by '\n' (the marks around tables are left
// out); U+2028 (\line) and U+00A0 stay as they are.
inline QString text(const QTextDocument& document)
{
    QString raw = document.toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.remove(QChar(0xFDD0));  // the marks Qt puts around a table
    raw.remove(QChar(0xFDD1));
    return raw;
}

// A cursor standing just after the first character of `piece`, or a null cursor.
inline QTextCursor cursorAt(QTextDocument& document, const QString& piece)
{
    QTextCursor found = document.find(piece);
    if (found.isNull())
        return found;
    QTextCursor at(&document);
    at.setPosition(found.selectionStart() + 1);
    return at;
}

inline QTextCharFormat charFormatAt(QTextDocument& document, const QString& piece)
{
    const QTextCursor at = cursorAt(document, piece);
    return at.isNull() ? QTextCharFormat() : at.charFormat();
}

inline QTextBlockFormat blockFormatAt(QTextDocument& document, const QString& piece)
{
    const QTextCursor at = cursorAt(document, piece);
    return at.isNull() ? QTextBlockFormat() : at.blockFormat();
}

inline QList<QTextTable*> tables(QTextDocument& document)
{
    QList<QTextTable*> found;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame))
            found.append(table);
    }
    return found;
}

inline QString cellText(QTextTable* table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// Every image in the document: its format, in reading order.
inline QList<QTextImageFormat> images(const QTextDocument& document)
{
    QList<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                found.append(format.toImageFormat());
        }
    }
    return found;
}

}  // namespace rtftest
