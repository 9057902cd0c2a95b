#pragma once
// How many lines a paragraph takes on a page, and how high each is. Laying a paragraph out
// (shaping its text) is what finding the pages of a long report costs; most paragraphs of a list
// are one short line, and for those a sum of the characters' widths, with a margin for kerning
// and ligatures, shows that they fit without laying them out. Only when the sum leaves no doubt,
// and the font's plain and bold faces have lines of the same height, is the estimate taken; every
// other paragraph is laid out. Either way the answer is the one the layout gives.
#include "PageFrame.h"
#include "RecordFlow.h"

#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>

#include <array>
#include <memory>

namespace reports {

struct ParagraphLines {
    QVarLengthArray<qreal, 4> heights;  // one per line
    std::shared_ptr<const QTextLayout> layout;  // when it was laid out to paint
    bool estimated = false;  // told by the sum of widths, without a layout
};

class ParagraphMeasure {
public:
    // Without `estimate`, every paragraph is laid out (for the tests to compare with).
    ParagraphMeasure(const PageFrame& frame, bool estimate = true);
    ~ParagraphMeasure();

    // The lines of a paragraph; with `toPaint`, laid out and kept with them.
    ParagraphLines measure(const FlowItem& paragraph, bool toPaint) const;
    std::unique_ptr<QTextLayout> layOut(const FlowItem& paragraph) const;

private:
    class SingleLines;
    const PageFrame& frame_;
    std::array<std::unique_ptr<SingleLines>, 2> singleLines_;  // by TextStyle; null: always lay out
};

}  // namespace reports
