#include "DocumentBuilder.h"

#include <QImage>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace rtf {

DocumentBuilder::DocumentBuilder(QTextDocument& document)
    : document_(document), cursor_(&document)
{
    cursor_.movePosition(QTextCursor::End);
}

void DocumentBuilder::place(bool inTable, const QList<int>& cellEdges)
{
    if (!inTable) {
        if (table_)
            leaveTable();
        return;
    }
    if (!table_) {
        startTable(cellEdges);
        return;
    }
    if (!rowOpen_) {
        table_->appendRows(1);
        row_ = table_->rows() - 1;
        column_ = 0;
        rowOpen_ = true;
        inCell_ = false;
    }
    if (!inCell_)
        enterCurrentCell();
}

void DocumentBuilder::startTable(const QList<int>& cellEdges)
{
    const int columns = std::clamp(int(cellEdges.size()), 1, maxColumns);
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0x80, 0x80, 0x80));
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBottomMargin(6);  // Qt leaves out the space above the paragraph after a table
    format.setAlignment(Qt::AlignLeft);

    // Column widths in proportion to the distances between the cells' right edges.
    QList<QTextLength> widths;
    int left = 0;
    const int total = cellEdges.isEmpty() ? 0 : cellEdges[columns - 1];
    for (int i = 0; i < columns && total > 0; ++i) {
        const int width = cellEdges[i] - left;
        if (width <= 0) {
            widths.clear();
            break;
        }
        widths.append(QTextLength(QTextLength::PercentageLength, 100.0 * width / total));
        left = cellEdges[i];
    }
    if (!widths.isEmpty())
        format.setColumnWidthConstraints(widths);

    // Qt puts the table after the cursor's paragraph, so the empty paragraph the last \par opened
    // would stay before it as a blank line: the table takes its place instead.
    const QTextBlock previous = cursor_.block().previous();
    if (paragraphIsEmpty() && previous.isValid() && !QTextCursor(previous).currentTable())
        joinWithPreviousParagraph();
    // Qt leaves out the space below the paragraph before a table; the table keeps it instead.
    format.setTopMargin(cursor_.blockFormat().bottomMargin());
    table_ = cursor_.insertTable(1, columns, format);
    row_ = 0;
    column_ = 0;
    rowOpen_ = true;
    inCell_ = true;
}

// Removes the empty paragraph at the cursor; the one before it keeps its own formats (Qt would
// give it the removed paragraph's).
void DocumentBuilder::joinWithPreviousParagraph()
{
    const QTextBlock previous = cursor_.block().previous();
    const QTextBlockFormat block = previous.blockFormat();
    const QTextCharFormat mark = previous.charFormat();
    cursor_.deletePreviousChar();
    cursor_.setBlockFormat(block);
    cursor_.setBlockCharFormat(mark);
}

void DocumentBuilder::leaveTable()
{
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    rowOpen_ = false;
    inCell_ = false;
}

void DocumentBuilder::enterCurrentCell()
{
    if (column_ >= table_->columns()) {
        if (table_->columns() < maxColumns) {
            table_->appendColumns(column_ + 1 - table_->columns());
        } else {
            // Beyond the last column a row's cells share its last cell, one tab apart.
            column_ = table_->columns() - 1;
            cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
            cursor_.insertText(QStringLiteral("\t"));
            inCell_ = true;
            return;
        }
    }
    cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
    inCell_ = true;
}

void DocumentBuilder::insertText(const QString& text, const QTextCharFormat& format)
{
    cursor_.insertText(text, format);
}

void DocumentBuilder::insertImage(const QImage& image, double width, double height)
{
    const QUrl name(QStringLiteral("velk-rtf-image:%1").arg(++imageCount_));
    document_.addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(width);
    format.setHeight(height);
    cursor_.insertImage(format);
}

void DocumentBuilder::endParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark)
{
    cursor_.setBlockFormat(block);
    cursor_.setBlockCharFormat(mark);
    cursor_.insertBlock(block, mark);
}

void DocumentBuilder::endCell(const QTextBlockFormat& block, const QList<int>& cellEdges)
{
    place(true, cellEdges);
    const QTextTableCell cell = table_->cellAt(cursor_);
    if (paragraphIsEmpty() && cursor_.position() > cell.firstPosition()) {
        // The cell's text ended with \par: that mark closes the text, it adds no empty line.
        joinWithPreviousParagraph();
    } else {
        cursor_.setBlockFormat(block);
    }
    ++column_;
    inCell_ = false;
}

void DocumentBuilder::endRow()
{
    if (!table_)
        return;
    rowOpen_ = false;
    inCell_ = false;
}

void DocumentBuilder::setParagraphFormat(const QTextBlockFormat& block)
{
    cursor_.setBlockFormat(block);
}

}  // namespace rtf
