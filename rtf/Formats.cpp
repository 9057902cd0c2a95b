/*
 * Maps CharState and ParaState to QTextCharFormat and QTextBlockFormat. A property is set only
 * when the state departs from its default, and fonts and colours are looked up in the parsed
 * tables.
 */
#include "Formats.h"

#include "CodePage.h"

#include <QTextOption>

#include <algorithm>

namespace rtf {

namespace {

const std::optional<QColor>* colorAt(const ColorTable& colors, int index)
{
    // Index 0 is the automatic colour. It, any index past the table and any entry the table left
    // empty all give null, so the format gets no colour.
    if (index <= 0 || index >= colors.size() || !colors[index])
        return nullptr;
    return &colors[index];
}

Qt::Alignment qtAlignment(ParaState::Alignment alignment)
{
    switch (alignment) {
    case ParaState::Centre: return Qt::AlignHCenter;
    case ParaState::Right: return Qt::AlignRight;
    case ParaState::Justify: return Qt::AlignJustify;
    case ParaState::Left: break;
    }
    return Qt::AlignLeft;
}

}  // namespace

QTextCharFormat charFormat(const CharState& state, int defaultFont, const FontTable& fonts,
                           const ColorTable& colors)
{
    QTextCharFormat format;
    const auto font = fonts.constFind(state.font >= 0 ? state.font : defaultFont);
    // A font on the symbol code page gets no family or hint, so its text shows in the reader's
    // default font.
    if (font != fonts.constEnd() && !font->name.isEmpty() && font->codePage != CodePage::symbol) {
        format.setFontFamilies(QStringList{font->name});
        format.setFontStyleHint(font->hint);
    }
    // \fs counts half points: 24 gives 12 pt.
    if (state.halfPoints > 0)
        format.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold)
        format.setFontWeight(QFont::Bold);
    if (state.italic)
        format.setFontItalic(true);
    if (state.underline)
        format.setFontUnderline(true);
    if (state.strike)
        format.setFontStrikeOut(true);
    if (state.caps == CharState::AllCaps)
        format.setFontCapitalization(QFont::AllUppercase);
    else if (state.caps == CharState::SmallCaps)
        format.setFontCapitalization(QFont::SmallCaps);
    if (state.vertical == CharState::Superscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vertical == CharState::Subscript)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const auto* color = colorAt(colors, state.foreground))
        format.setForeground(**color);
    if (const auto* color = colorAt(colors, state.background))
        format.setBackground(**color);
    return format;
}

QTextBlockFormat blockFormat(const ParaState& state)
{
    QTextBlockFormat format;
    format.setAlignment(qtAlignment(state.alignment));
    format.setLeftMargin(twipsToPixels(state.leftIndent));
    format.setRightMargin(twipsToPixels(state.rightIndent));
    format.setTextIndent(twipsToPixels(state.firstLineIndent));
    format.setTopMargin(twipsToPixels(state.spaceBefore));
    format.setBottomMargin(twipsToPixels(state.spaceAfter));
    // With \slmult1 the spacing is proportional: \sl360 gives 360*100/240 = 150 percent. Otherwise
    // a positive value is a minimum and a negative one a fixed height, both in twips: \sl-300
    // gives exactly 20 pixels.
    if (state.lineSpacing > 0 && state.lineMultiple)
        format.setLineHeight(state.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (state.lineSpacing > 0)
        format.setLineHeight(twipsToPixels(state.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (state.lineSpacing < 0)
        format.setLineHeight(twipsToPixels(-state.lineSpacing), QTextBlockFormat::FixedHeight);

    // Tab stops count from the page margin, Qt's from the start of the line: they are placed for
    // the first line, where list items put their tab. A hanging indent also stops at the left
    // indent, which is where list items put their text.
    QList<int> stops = state.tabStops;
    if (state.firstLineIndent < 0 && !stops.contains(state.leftIndent))
        stops.append(state.leftIndent);
    std::sort(stops.begin(), stops.end());
    // Example: \li720\fi-360 starts the first line at 360 twips. Stops at 720 and 1440 become tabs
    // 24 and 72 pixels from it, and any stop at or before 360 is dropped.
    const int firstLineStart = state.leftIndent + state.firstLineIndent;
    QList<QTextOption::Tab> tabs;
    for (int stop : stops) {
        if (stop > firstLineStart)
            tabs.append(QTextOption::Tab(twipsToPixels(stop - firstLineStart), QTextOption::LeftTab));
    }
    // When no stop lies past the line start, no tab positions are set on the format.
    if (!tabs.isEmpty())
        format.setTabPositions(tabs);
    return format;
}

}  // namespace rtf
