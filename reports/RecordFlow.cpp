/*
 * Builds, block by block, the items that the body of a report is poured as. A block is one
 * selected record, or a single notice when nothing is selected. makeItems turns each body item of
 * the definition into paragraphs, rules or spaces, reading values through
 * PreparedReport::valueText. Vertical spacing is given in multiples of the frame's body line
 * height. Captions are marked as bold ranges over the paragraph's text, copied from the two
 * formats the flow holds.
 */
#include "RecordFlow.h"

namespace reports {
namespace {

// Two em spaces separate the parts of one line item.
const QString partGap = QStringLiteral("\u2003\u2003");

// Line breaks of memo texts (CR LF as the catalogue stores them) become breaks of the paragraph.
QString printable(QString text)
{
    // CR LF is replaced first, so the pair gives one break and not two; a lone CR or LF also
    // becomes one break, and tabs become spaces.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\t', u' ');
    return text;
}

QTextCharFormat boldFormat(bool underline)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontUnderline(underline);
    return format;
}

FlowItem paragraph(StyledText text, qreal spaceBefore, TextStyle style = TextStyle::Body, qreal indent = 0,
                   bool keepWithNext = false)
{
    FlowItem item;
    item.text = std::move(text);
    item.style = style;
    item.indent = indent;
    item.spaceBefore = spaceBefore;
    item.keepWithNext = keepWithNext;
    return item;
}

// Rules and spaces carry only their height; their text stays empty.
FlowItem blank(FlowItem::Kind kind, qreal height)
{
    FlowItem item;
    item.kind = kind;
    item.height = height;
    return item;
}

}  // namespace

RecordFlow::RecordFlow(const PreparedReport& report, const PageFrame& frame)
    : report_(report), frame_(frame), bold_(boldFormat(false)), boldUnderlined_(boldFormat(true))
{
}

QTextLayout::FormatRange RecordFlow::boldRange(qsizetype start, qsizetype length, bool underline) const
{
    // FormatRange holds int positions, so the sizes are narrowed here.
    return {int(start), int(length), underline ? boldUnderlined_ : bold_};
}

int RecordFlow::blockCount() const
{
    // Never less than one, so an empty selection still yields the block that holds the notice.
    return qMax(report_.records.recordCount(), 1);
}

bool RecordFlow::startsPage(int block) const
{
    // Only a record sheet breaks between records; block 0 is on the first page anyway.
    return report_.definition.kind == ReportKind::Sheet && block > 0;
}

void RecordFlow::makeItems(int block, std::vector<FlowItem>& items) const
{
    items.clear();
    if (report_.records.recordCount() == 0) {
        items.push_back(paragraph({QStringLiteral("Ninguna ficha cumple la selección."), {}}, 0));
        return;
    }
    // The block number doubles as the record index for valueText.
    for (int i = 0; i < report_.definition.body.size(); ++i)
        addBodyItem(items, block, i);
}

void RecordFlow::addBodyItem(std::vector<FlowItem>& items, int record, int index) const
{
    const BodyItem& item = report_.definition.body[index];
    // Spacing scales with the line: at a 5 mm line, a Line item gets 1 mm above it, a caption 1.75
    // mm, a section 3.5 mm, a rule 4 mm in all and a space 2.5 mm.
    const qreal line = frame_.bodyLineHeight();
    switch (item.kind) {
    case BodyItem::Kind::Line: {
        StyledText text;
        for (int p = 0; p < item.parts.size(); ++p) {
            const FieldPart& part = item.parts[p];
            if (p > 0)
                text.text += partGap;
            // The range is taken before the caption is appended, so it starts at the current
            // length. After "Nombre: Ana" (11 characters) and the gap (2), the next caption starts
            // at 13.
            text.formats << boldRange(text.text.size(), part.caption.size());
            text.text += part.caption;
            // A no-break space keeps the caption with the start of its value. With no caption,
            // nothing is added before the value.
            if (part.hasField())
                text.text += (part.caption.isEmpty() ? QString() : QString(QChar::Nbsp))
                             + printable(report_.valueText(record, index, p));
        }
        items.push_back(paragraph(std::move(text), 0.2 * line));
        break;
    }
    case BodyItem::Kind::Text: {
        // A Text item uses only its first part. The caption is kept with the value below it only
        // when there is a value, and the value is indented 4 mm.
        const FieldPart& part = item.parts.first();
        QString value = printable(report_.valueText(record, index, 0));
        items.push_back(paragraph({part.caption, {boldRange(0, part.caption.size())}}, 0.35 * line, TextStyle::Body, 0,
                                  !value.isEmpty()));
        if (!value.isEmpty())
            items.push_back(paragraph({std::move(value), {}}, 0.1 * line, TextStyle::Body, 4 * frame_.mm()));
        break;
    }
    case BodyItem::Kind::Section:
        // A section heading is bold and underlined, and is kept on the page of what follows it.
        items.push_back(paragraph({item.text, {boldRange(0, item.text.size(), true)}}, 0.7 * line, TextStyle::Heading, 0, true));
        break;
    case BodyItem::Kind::Rule:
        items.push_back(blank(FlowItem::Kind::Rule, 2 * 0.4 * line));
        break;
    case BodyItem::Kind::Space:
        items.push_back(blank(FlowItem::Kind::Space, 0.5 * line));
        break;
    }
}

}  // namespace reports
