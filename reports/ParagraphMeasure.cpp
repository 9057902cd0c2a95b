#include "ParagraphMeasure.h"

#include <QFontMetricsF>
#include <QTextLine>
#include <QTextOption>

#include <cmath>
#include <vector>

namespace reports {
namespace {

// Characters whose width alone tells their place on a line: Latin letters and the usual
// punctuation and blanks, without marks that combine, breaks, invisible or right-to-left ones.
bool measurable(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x250 && c != 0xAD) || (c >= 0x2002 && c <= 0x200A)
           || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}
constexpr char16_t kTableSize = 0x2100;

// Kerning and ligatures move a line's end by a little; a sum is trusted only this far from the edge.
constexpr qreal kWidthMargin = 1.02;

}  // namespace

// The estimate for one text style.
class ParagraphMeasure::SingleLines {
public:
    SingleLines(const QFont& font, QPaintDevice* device, qreal lineHeight)
        : height_(lineHeight), em_(QFontMetricsF(font, device).height())
    {
        QFont bold = font;
        bold.setWeight(QFont::Bold);
        const QFont faces[2] = {font, bold};
        for (int face = 0; face < 2; ++face) {
            metrics_[face] = std::make_unique<QFontMetricsF>(faces[face], device);
            raw_[face] = QRawFont::fromFont(faces[face]);
            advances_[face].assign(kTableSize, std::nanf(""));
        }
    }

    // The height of the one line the text takes at this width; 0 when that takes laying it out.
    qreal oneLineHeight(const StyledText& text, qreal width) const
    {
        if (text.text.isEmpty())
            return 0;
        qreal sum = 0;
        auto range = text.formats.cbegin();
        for (qsizetype i = 0; i < text.text.size(); ++i) {
            while (range != text.formats.cend() && i >= range->start + range->length)
                ++range;
            const bool inRange = range != text.formats.cend() && i >= range->start;
            if (inRange && range->format.fontWeight() != QFont::Bold)
                return 0;
            const qreal advance = this->advance(text.text[i].unicode(), inRange ? 1 : 0);
            if (advance < 0)
                return 0;
            sum += advance;
        }
        return sum * kWidthMargin + em_ <= width ? height_ : 0;
    }

private:
    // Negative for a character the face does not have (another font would draw it).
    qreal advance(char16_t c, int face) const
    {
        if (!measurable(c) || c >= kTableSize)
            return -1;
        float& known = advances_[face][c];
        if (std::isnan(known))
            known = raw_[face].supportsCharacter(QChar(c)) ? float(metrics_[face]->horizontalAdvance(QChar(c))) : -1.f;
        return known;
    }

    qreal height_;
    qreal em_;
    std::unique_ptr<QFontMetricsF> metrics_[2];
    QRawFont raw_[2];
    mutable std::vector<float> advances_[2];
};

namespace {

FlowItem sample(QString text, TextStyle style, int boldLength)
{
    FlowItem item;
    item.style = style;
    item.text.text = std::move(text);
    if (boldLength > 0) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        item.text.formats << QTextLayout::FormatRange{0, boldLength, bold};
    }
    return item;
}

}  // namespace

ParagraphMeasure::ParagraphMeasure(const PageFrame& frame, bool estimate) : frame_(frame)
{
    if (!estimate)
        return;
    for (TextStyle style : {TextStyle::Body, TextStyle::Heading}) {
        // One height for a line in the plain face, in the bold one and in both, or no estimate.
        const qreal plain = layOut(sample(QStringLiteral("Hx"), style, 0))->lineAt(0).height();
        const qreal bold = layOut(sample(QStringLiteral("Hx"), style, 2))->lineAt(0).height();
        const qreal mixed = layOut(sample(QStringLiteral("Hx"), style, 1))->lineAt(0).height();
        if (plain == bold && plain == mixed)
            singleLines_[std::size_t(style)] = std::make_unique<SingleLines>(frame.font(style), frame.device(), plain);
    }
}

ParagraphMeasure::~ParagraphMeasure() = default;

ParagraphLines ParagraphMeasure::measure(const FlowItem& paragraph, bool toPaint) const
{
    ParagraphLines lines;
    const SingleLines* estimate = singleLines_[std::size_t(paragraph.style)].get();
    if (!toPaint && estimate) {
        if (const qreal height = estimate->oneLineHeight(paragraph.text, frame_.width() - paragraph.indent); height > 0) {
            lines.heights.push_back(height);
            lines.estimated = true;
            return lines;
        }
    }
    std::unique_ptr<QTextLayout> layout = layOut(paragraph);
    for (int l = 0; l < layout->lineCount(); ++l)
        lines.heights.push_back(layout->lineAt(l).height());
    if (toPaint)
        lines.layout = std::move(layout);
    return lines;
}

std::unique_ptr<QTextLayout> ParagraphMeasure::layOut(const FlowItem& paragraph) const
{
    auto layout = std::make_unique<QTextLayout>(paragraph.text.text, frame_.font(paragraph.style), frame_.device());
    layout->setFormats(paragraph.text.formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(frame_.width() - paragraph.indent);
        line.setPosition(QPointF(paragraph.indent, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

}  // namespace reports
