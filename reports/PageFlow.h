#pragma once
// Pours the blocks of a report (RecordFlow.h) onto pages of a fixed body height, line by line, so
// that a long text continues on the next page. A block is kept on one page when it fits, and a
// caption stays on the page of the first line that follows it.
//
// A page is found from the place where it starts alone: which block, which item of the block and
// which line of that item (FlowPosition). Finding the pages keeps nothing else, and painting a page
// lays it out again from its start, so a report takes the same memory whatever its length.
#include "PageFrame.h"
#include "ParagraphMeasure.h"
#include "RecordFlow.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace reports {

struct FlowPosition {
    int block = 0;
    int item = 0;
    int line = 0;
    bool operator==(const FlowPosition&) const = default;
};

// The body of one page, laid out to paint.
class PageBody {
public:
    // Text in black, rules with the frame's pen, below the frame's heading.
    void paint(QPainter& painter, const PageFrame& frame) const;
    // The text of each line, top to bottom.
    QStringList lineTexts() const;

private:
    friend class PageFlow;
    struct Line {
        std::shared_ptr<const QTextLayout> layout;
        int line;
        qreal y;
    };
    std::vector<Line> lines_;
    std::vector<qreal> rules_;
};

class PageFlow {
public:
    PageFlow(const PreparedReport& report, const PageFrame& frame, bool estimateLines = true);

    int blockCount() const { return records_.blockCount(); }
    // Where the page after the one starting at `top` starts; nothing when that page is the last.
    std::optional<FlowPosition> nextPage(FlowPosition top);
    // The body of the page starting at `top`.
    PageBody composePage(FlowPosition top);

private:
    struct Measured {
        FlowItem::Kind kind;
        qreal spaceBefore = 0;
        qreal height = 0;  // Paragraph: of all its lines
        bool keepWithNext = false;
        ParagraphLines lines;
    };

    std::optional<FlowPosition> place(FlowPosition top, PageBody* body);
    const std::vector<Measured>& measureBlock(int block, bool toPaint);
    qreal firstLineHeight(const Measured& item) const;
    FlowPosition after(int block, int item) const;

    const PageFrame& frame_;
    RecordFlow records_;
    ParagraphMeasure measure_;
    std::vector<FlowItem> items_;
    // The last block measured, kept because a block that runs over a page is measured for both.
    int measuredBlock_ = -1;
    bool measuredToPaint_ = false;
    std::vector<Measured> measured_;
};

}  // namespace reports
