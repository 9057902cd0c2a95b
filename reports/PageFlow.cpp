/*
 * Lays a report's blocks into pages in layout units. place walks blocks, items and lines from a
 * FlowPosition, adding heights until the page body is full; nextPage only finds where the next
 * page starts, while composePage also records each placed line and rule into a PageBody.
 * measureBlock keeps the items of the last block measured, so successive calls on one block
 * measure it once. PageBody then draws its lines and rules below the frame's body top, or lists
 * their texts.
 */
#include "PageFlow.h"

#include <QPainter>
#include <QTextLine>

namespace reports {

void PageBody::paint(QPainter& painter, const PageFrame& frame) const
{
    const qreal top = frame.bodyTop();
    painter.setPen(Qt::black);
    for (const Line& placed : lines_) {
        const QTextLine line = placed.layout->lineAt(placed.line);
        // Subtracting line.y() draws each line at its placed y rather than at its place inside its
        // own layout.
        line.draw(&painter, QPointF(0, top + placed.y - line.y()));
    }
    painter.setPen(frame.rulePen());
    for (qreal y : rules_)
        painter.drawLine(QPointF(0, top + y), QPointF(frame.width(), top + y));
}

QStringList PageBody::lineTexts() const
{
    QStringList texts;
    for (const Line& placed : lines_) {
        const QTextLine line = placed.layout->lineAt(placed.line);
        texts << placed.layout->text().mid(line.textStart(), line.textLength());
    }
    return texts;
}

PageFlow::PageFlow(const PreparedReport& report, const PageFrame& frame, bool estimateLines)
    : frame_(frame), records_(report, frame), measure_(frame, estimateLines)
{
}

std::optional<FlowPosition> PageFlow::nextPage(FlowPosition top)
{
    return place(top, nullptr);
}

PageBody PageFlow::composePage(FlowPosition top)
{
    PageBody body;
    place(top, &body);
    return body;
}

const std::vector<PageFlow::Measured>& PageFlow::measureBlock(int block, bool toPaint)
{
    // A block measured for painting also serves finding pages; one measured only for finding is
    // measured again when a page is composed.
    if (block == measuredBlock_ && (measuredToPaint_ || !toPaint))
        return measured_;
    records_.makeItems(block, items_);
    measured_.clear();
    for (const FlowItem& item : items_) {
        Measured& m = measured_.emplace_back(Measured{item.kind, item.spaceBefore, item.height, item.keepWithNext, {}});
        if (item.kind != FlowItem::Kind::Paragraph)
            continue;
        m.lines = measure_.measure(item, toPaint);
        // A paragraph's height becomes the sum of its measured line heights, replacing the item's
        // own.
        m.height = 0;
        for (qreal line : m.lines.heights)
            m.height += line;
    }
    measuredBlock_ = block;
    measuredToPaint_ = toPaint;
    return measured_;
}

// For keep-with-next: a paragraph needs its space before plus its first line, anything else its
// whole height; e.g. spaceBefore 10 and a first line of 50 need 60.
qreal PageFlow::firstLineHeight(const Measured& item) const
{
    if (item.kind != FlowItem::Kind::Paragraph || item.lines.heights.isEmpty())
        return item.height;
    return item.spaceBefore + item.lines.heights.front();
}

// Past a block's last item, the next position is the start of the following block.
FlowPosition PageFlow::after(int block, int item) const
{
    return item + 1 < int(measured_.size()) ? FlowPosition{block, item + 1, 0} : FlowPosition{block + 1, 0, 0};
}

// Places the lines of one page from `top` (into `body`, when given) and returns where the next
// page starts. The page ends before a block that does not fit but would fit on a page of its own,
// before a caption whose next line does not fit, before a line that does not fit, and after a
// rule that does not fit (a rule at the top of a page separates nothing).
std::optional<FlowPosition> PageFlow::place(FlowPosition top, PageBody* body)
{
    const qreal pageHeight = frame_.bodyHeight();
    qreal y = 0;
    for (FlowPosition at = top; at.block < blockCount(); at = FlowPosition{at.block + 1, 0, 0}) {
        const std::vector<Measured>& items = measureBlock(at.block, body != nullptr);
        // Only at a block's start on a page that already has something. With pageHeight 1000 and y
        // 700, a block of 400 moves to a new page (1100 > 1000, 400 ≤ 1000); a block of 1200 fits
        // on no page, so it starts here and is split.
        if (y > 0 && at.item == 0 && at.line == 0) {
            qreal total = 0;
            for (const Measured& item : items)
                total += item.spaceBefore + item.height;
            if (records_.startsPage(at.block) || (y + total > pageHeight && total <= pageHeight))
                return at;
        }
        for (; at.item < int(items.size()); ++at.item, at.line = 0) {
            const Measured& item = items[std::size_t(at.item)];
            switch (item.kind) {
            case FlowItem::Kind::Paragraph: {
                // Space before is dropped at the top of a page and when a paragraph resumes
                // mid-way.
                if (at.line == 0 && y > 0) {
                    const qreal space = item.spaceBefore;
                    const std::size_t next = std::size_t(at.item) + 1;
                    if (item.keepWithNext && next < items.size()) {
                        const qreal kept = item.height + firstLineHeight(items[next]);
                        // A caption kept with its next item moves only if both fit together on one
                        // page; otherwise it is placed as usual.
                        if (kept <= pageHeight && y + space + kept > pageHeight)
                            return at;
                    }
                    y += space;
                }
                for (; at.line < int(item.lines.heights.size()); ++at.line) {
                    const qreal height = item.lines.heights[at.line];
                    // The y > 0 guard puts a line taller than the page on an empty page anyway, so
                    // every page takes at least that line and pagination moves on.
                    if (y > 0 && y + height > pageHeight)
                        return at;
                    if (body)
                        body->lines_.push_back(PageBody::Line{item.lines.layout, at.line, y});
                    y += height;
                }
                break;
            }
            case FlowItem::Kind::Rule:
                // The page ends after the rule, which is left out rather than carried to the next
                // page's top.
                if (y + item.height > pageHeight)
                    return after(at.block, at.item);
                // A rule at the very top is not drawn; otherwise it is drawn through its middle.
                if (y > 0 && body)
                    body->rules_.push_back(y + item.height / 2);
                y += item.height;
                break;
            case FlowItem::Kind::Space:
                // Clamped to the page height; at the top of a page a space is ignored.
                if (y > 0)
                    y = std::min(y + item.height, pageHeight);
                break;
            }
        }
    }
    // No next page: everything from top fitted.
    return std::nullopt;
}

}  // namespace reports
