#pragma once
// Pours laid-out paragraphs onto pages of a fixed body height, line by line, so that a long text
// continues on the next page. Blocks that fit on one page can be kept together, and a caption
// can be kept with the first line that follows it. Only the paragraphs' texts are kept once they
// are placed; a page lays its paragraphs out again when it is painted, so that a catalogue of
// thousands of records does not hold thousands of pages of glyphs.
#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;
class QPen;
class QPaintDevice;

namespace reports {

struct StyledText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

class PageFlow {
public:
    PageFlow(QPaintDevice* device, qreal bodyWidth, qreal bodyHeight);

    // A block is what is kept on one page when it fits; startBlock(true) starts it on a new page.
    void startBlock(bool onNewPage);
    void addParagraph(const StyledText& text, const QFont& font, qreal indent = 0, qreal spaceBefore = 0,
                      bool keepWithNext = false);
    void addRule(qreal spaceAround);
    void addSpace(qreal height);
    void finish();

    int pageCount() const { return int(pages_.size()); }
    // Paints the body of one page with its top-left corner at `origin`: text in black, rules with
    // the pen given.
    void paintPage(QPainter& painter, int page, QPointF origin, const QPen& rulePen) const;

private:
    struct Paragraph {
        StyledText text;
        QFont font;
        qreal indent = 0;
    };
    struct Item {
        enum class Kind { Paragraph, Rule, Space } kind;
        std::unique_ptr<QTextLayout> layout;  // Paragraph: the layout that measured it
        int paragraph = -1;
        qreal spaceBefore = 0;
        qreal height = 0;  // Rule, Space: the whole height; Paragraph: laid-out height
        bool keepWithNext = false;
    };
    struct PlacedLine {
        int paragraph;
        int line;
        qreal y;
    };
    struct Page {
        std::vector<PlacedLine> lines;
        std::vector<qreal> rules;
    };

    void placeBlock();
    void newPage();
    qreal firstLineHeight(std::size_t item) const;
    std::unique_ptr<QTextLayout> layOut(const Paragraph& paragraph) const;

    QPaintDevice* device_;
    qreal width_;
    qreal height_;
    std::vector<Item> block_;
    bool blockOnNewPage_ = false;
    std::vector<Paragraph> paragraphs_;
    std::vector<Page> pages_;
    qreal y_ = 0;
};

}  // namespace reports
