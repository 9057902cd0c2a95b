#include "PageFlow.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

namespace reports {

PageFlow::PageFlow(QPaintDevice* device, qreal bodyWidth, qreal bodyHeight)
    : device_(device), width_(bodyWidth), height_(bodyHeight), pages_(1)
{
}

void PageFlow::startBlock(bool onNewPage)
{
    placeBlock();
    blockOnNewPage_ = onNewPage;
}

void PageFlow::addParagraph(const StyledText& text, const QFont& font, qreal indent, qreal spaceBefore, bool keepWithNext)
{
    paragraphs_.push_back(Paragraph{text, font, indent});
    auto layout = layOut(paragraphs_.back());
    const qreal height = layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1).rect().bottom() : 0;
    block_.push_back(Item{Item::Kind::Paragraph, std::move(layout), int(paragraphs_.size()) - 1, spaceBefore, height, keepWithNext});
}

std::unique_ptr<QTextLayout> PageFlow::layOut(const Paragraph& paragraph) const
{
    auto layout = std::make_unique<QTextLayout>(paragraph.text.text, paragraph.font, device_);
    layout->setFormats(paragraph.text.formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width_ - paragraph.indent);
        line.setPosition(QPointF(paragraph.indent, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

void PageFlow::addRule(qreal spaceAround)
{
    block_.push_back(Item{Item::Kind::Rule, nullptr, -1, 0, 2 * spaceAround, false});
}

void PageFlow::addSpace(qreal height)
{
    block_.push_back(Item{Item::Kind::Space, nullptr, -1, 0, height, false});
}

void PageFlow::finish()
{
    placeBlock();
    // A report with nothing to print still has its one page (title and page number).
}

void PageFlow::newPage()
{
    pages_.emplace_back();
    y_ = 0;
}

qreal PageFlow::firstLineHeight(std::size_t item) const
{
    const Item& next = block_[item];
    if (next.kind != Item::Kind::Paragraph || next.layout->lineCount() == 0)
        return next.height;
    return next.spaceBefore + next.layout->lineAt(0).height();
}

void PageFlow::placeBlock()
{
    if (block_.empty())
        return;
    qreal total = 0;
    for (const Item& item : block_)
        total += item.spaceBefore + item.height;
    const bool pageUsed = y_ > 0;
    if (pageUsed && (blockOnNewPage_ || (y_ + total > height_ && total <= height_)))
        newPage();

    for (std::size_t i = 0; i < block_.size(); ++i) {
        Item& item = block_[i];
        qreal space = y_ > 0 ? item.spaceBefore : 0;
        switch (item.kind) {
        case Item::Kind::Paragraph: {
            if (item.keepWithNext && i + 1 < block_.size() && y_ > 0 && item.height + firstLineHeight(i + 1) <= height_
                && y_ + space + item.height + firstLineHeight(i + 1) > height_) {
                newPage();
                space = 0;
            }
            y_ += space;
            for (int l = 0; l < item.layout->lineCount(); ++l) {
                const qreal lineHeight = item.layout->lineAt(l).height();
                if (y_ > 0 && y_ + lineHeight > height_)
                    newPage();
                pages_.back().lines.push_back(PlacedLine{item.paragraph, l, y_});
                y_ += lineHeight;
            }
            item.layout.reset();
            break;
        }
        case Item::Kind::Rule:
            if (y_ + item.height > height_) {
                newPage();  // a rule at the top of a page separates nothing
                break;
            }
            if (y_ > 0)
                pages_.back().rules.push_back(y_ + item.height / 2);
            y_ += item.height;
            break;
        case Item::Kind::Space:
            if (y_ > 0)
                y_ = std::min(y_ + item.height, height_);
            break;
        }
    }
    block_.clear();
    blockOnNewPage_ = false;
}

void PageFlow::paintPage(QPainter& painter, int page, QPointF origin, const QPen& rulePen) const
{
    painter.setPen(Qt::black);
    const Page& placed = pages_[std::size_t(page)];
    std::unique_ptr<QTextLayout> layout;
    int laidOut = -1;
    for (const PlacedLine& placedLine : placed.lines) {
        if (placedLine.paragraph != laidOut) {
            laidOut = placedLine.paragraph;
            layout = layOut(paragraphs_[std::size_t(laidOut)]);
        }
        const QTextLine line = layout->lineAt(placedLine.line);
        line.draw(&painter, QPointF(origin.x(), origin.y() + placedLine.y - line.y()));
    }
    painter.setPen(rulePen);
    for (qreal y : placed.rules)
        painter.drawLine(QPointF(origin.x(), origin.y() + y), QPointF(origin.x() + width_, origin.y() + y));
}

}  // namespace reports
