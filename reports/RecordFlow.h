#pragma once
// The body of a report as a run of blocks, one per selected record (or one notice when nothing
// is selected), each block a list of items to pour onto pages: paragraphs of styled text, rules
// and blank spaces, as the report file describes them. A block's items are made afresh from the
// prepared report whenever they are needed, so that no text is kept once a page is painted.
#include "PageFrame.h"
#include "PreparedReport.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>

#include <vector>

namespace reports {

struct StyledText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

struct FlowItem {
    enum class Kind { Paragraph, Rule, Space };
    Kind kind = Kind::Paragraph;
    StyledText text;                   // Paragraph
    TextStyle style = TextStyle::Body; // Paragraph
    qreal indent = 0;                  // Paragraph
    qreal spaceBefore = 0;             // Paragraph: above it unless it starts a page
    qreal height = 0;                  // Rule, Space: the whole height
    bool keepWithNext = false;         // Paragraph: on the page of the first line after it
};

class RecordFlow {
public:
    RecordFlow(const PreparedReport& report, const PageFrame& frame);

    int blockCount() const;
    // A record of a record sheet starts a page of its own.
    bool startsPage(int block) const;
    // The items of one block, in place of what `items` held.
    void makeItems(int block, std::vector<FlowItem>& items) const;

private:
    void addBodyItem(std::vector<FlowItem>& items, int record, int index) const;
    QTextLayout::FormatRange boldRange(qsizetype start, qsizetype length, bool underline = false) const;

    const PreparedReport& report_;
    const PageFrame& frame_;
    // A record's captions are copies of these two formats, not formats of their own. Each flow
    // has its own pair, and a flow works in one thread: a format works out its hash when first
    // asked, which is no work for two threads at once.
    const QTextCharFormat bold_;
    const QTextCharFormat boldUnderlined_;
};

}  // namespace reports
