#pragma once
// Writes paragraphs, text runs, pictures and table cells into a QTextDocument at the end of the
// document, in reading order. Tables are QTextTables grown a row and a column at a time as the
// cells arrive, so that rows of different widths still show every cell.
#include <QList>
#include <QTextBlock>
#include <QTextCursor>

class QImage;
class QTextDocument;
class QTextTable;

namespace rtf {

class DocumentBuilder {
public:
    static constexpr int maxColumns = 64;

    explicit DocumentBuilder(QTextDocument& document);

    // Every piece of content says whether its paragraph lies in a table (\intbl); leaving the
    // table closes it. `cellEdges` are the right edges (\cellx) of the row being defined.
    void place(bool inTable, const QList<int>& cellEdges);

    void insertText(const QString& text, const QTextCharFormat& format);
    void insertImage(const QImage& image, double width, double height);
    void endParagraph(const QTextBlockFormat& block, const QTextCharFormat& mark);
    void endCell(const QTextBlockFormat& block, const QList<int>& cellEdges);
    void endRow();

    // The format of the paragraph the document ends with, which has no \par of its own.
    void setParagraphFormat(const QTextBlockFormat& block);
    bool paragraphIsEmpty() const { return cursor_.block().length() <= 1; }

private:
    void startTable(const QList<int>& cellEdges);
    void leaveTable();
    void enterCurrentCell();
    void joinWithPreviousParagraph();

    QTextDocument& document_;
    QTextCursor cursor_;
    QTextTable* table_ = nullptr;
    int row_ = 0;
    int column_ = 0;
    bool rowOpen_ = false;
    bool inCell_ = false;   // the cursor stands in cell (row_, column_)
    int imageCount_ = 0;
};

}  // namespace rtf
