/*
 * Maps control words onto the character or paragraph state of a group, and names the destination
 * groups the reader treats specially. Each apply function compares the word against its fixed set
 * of names, changes one field and returns true, or returns false so that the caller can try
 * another table. Numbers that come from the document are clamped here: lengths to ±maxTwips, sizes
 * to 0..maxHalfPoints, and indexes to 0 or more. As a result, later code receives only values
 * inside these ranges.
 */
#include "Properties.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace rtf {

namespace {

// Every length in twips is limited to this size, both positive and negative.
constexpr int maxTwips = 31680;  // 22 inches, the widest page a word processor offers
// The upper limit for \fs, counted in half-points as \fs gives them.
constexpr int maxHalfPoints = 3276;
// Further \tx stops in one paragraph are ignored.
constexpr int maxTabStops = 32;

int twips(int value) { return std::clamp(value, -maxTwips, maxTwips); }
// Font and colour indexes below 0 become 0. The upper end is left to the tables.
int index(int value) { return std::max(value, 0); }

// A string_view is not NUL-terminated, so its length is passed explicitly.
bool equals(QByteArrayView word, std::string_view name)
{
    return word == QByteArrayView(name.data(), qsizetype(name.size()));
}

// A linear search. The lists are short and are only searched for words that reached that branch.
template <size_t N>
bool among(QByteArrayView word, const std::array<std::string_view, N>& names)
{
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return equals(word, n); });
}

constexpr auto kUnderlines = std::to_array<std::string_view>({
    "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
    "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave", "ulthwave"});

// Destinations whose text is not part of what the reader shows.
constexpr auto kSkipped = std::to_array<std::string_view>({
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
    "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "atndate", "atnref",
    "author", "operator", "title", "subject", "keywords", "comment", "doccomm", "company",
    "creatim", "revtim", "printim", "buptim", "xe", "tc", "txe", "bkmkstart", "bkmkend",
    "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "object", "objdata",
    "objclass", "pn", "pntxta", "pntxtb", "fldinst", "nonshppict", "template", "generator",
    "userprops", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
    "pgdsctbl", "nonesttables", "private", "docvar", "ftnsep", "ftnsepc", "ftncn", "aftnsep",
    "aftnsepc", "aftncn", "shpinst", "picprop"});

}  // namespace

// A toggle with no parameter, or with any parameter other than 0, is on: "\b" and "\b1" set bold,
// "\b0" clears it.
bool applyCharacterWord(CharState& state, QByteArrayView word, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    if (word == "b")
        state.bold = on;
    else if (word == "i")
        state.italic = on;
    else if (word == "ulnone")
        state.underline = false;
    else if (among(word, kUnderlines))
        state.underline = on;
    else if (word == "strike" || word == "striked")
        state.strike = on;
    else if (word == "caps")
        state.caps = on ? CharState::AllCaps : CharState::NoCaps;
    else if (word == "scaps")
        state.caps = on ? CharState::SmallCaps : CharState::NoCaps;
    else if (word == "super")
        state.vertical = CharState::Superscript;
    else if (word == "sub")
        state.vertical = CharState::Subscript;
    else if (word == "nosupersub")
        state.vertical = CharState::Baseline;
    else if (word == "f") {
        // A bare \f leaves the font unchanged, while a bare \cf or \cb sets colour 0.
        if (hasParam)
            state.font = index(param);
    } else if (word == "fs")
        state.halfPoints = hasParam ? std::clamp(param, 0, maxHalfPoints) : 24;
    else if (word == "cf")
        state.foreground = index(param);
    else if (word == "highlight" || word == "cb" || word == "chcbpat")
        state.background = index(param);
    else if (word == "plain")
        state = CharState{};
    else
        return false;
    // The state has changed, so the caller stops looking in other tables.
    return true;
}

// \pard resets everything, including tab stops and the table and list settings, to the defaults of
// ParaState.
bool applyParagraphWord(ParaState& state, QByteArrayView word, bool hasParam, int param)
{
    if (word == "pard")
        state = ParaState{};
    else if (word == "ql")
        state.alignment = ParaState::Left;
    else if (word == "qc")
        state.alignment = ParaState::Centre;
    else if (word == "qr")
        state.alignment = ParaState::Right;
    else if (word == "qj" || word == "qd")
        state.alignment = ParaState::Justify;
    else if (word == "li" || word == "lin")
        state.leftIndent = twips(param);
    else if (word == "ri" || word == "rin")
        state.rightIndent = twips(param);
    else if (word == "fi")
        state.firstLineIndent = twips(param);
    else if (word == "sb")
        state.spaceBefore = std::max(twips(param), 0);
    else if (word == "sa")
        state.spaceAfter = std::max(twips(param), 0);
    else if (word == "sl")
        state.lineSpacing = twips(param);
    else if (word == "slmult")
        state.lineMultiple = param != 0;
    else if (word == "tx" || word == "tb") {
        // A \tx with no parameter adds no stop. From the 33rd stop onward, stops are dropped.
        if (hasParam && state.tabStops.size() < maxTabStops)
            state.tabStops.append(std::clamp(param, 0, maxTwips));
    } else if (word == "intbl")
        state.inTable = !hasParam || param != 0;
    else if (word == "itap")
        state.inTable = param > 0;
    else if (word == "ls")
        state.list = index(param);
    else
        return false;
    return true;
}

// Each name is in at most one list, so the order of the tests does not matter. "pntext" gives
// ListText, while "pn" gives Skip.
DestinationWord lookupDestination(QByteArrayView word)
{
    if (word == "fonttbl")
        return DestinationWord::Fonts;
    if (word == "colortbl")
        return DestinationWord::Colors;
    if (word == "pict")
        return DestinationWord::Picture;
    if (word == "listtext" || word == "pntext")
        return DestinationWord::ListText;
    if (word == "fldrslt" || word == "shppict" || word == "field")
        return DestinationWord::Transparent;
    // A word that is not listed gives None, so the caller treats it as an ordinary word.
    if (among(word, kSkipped))
        return DestinationWord::Skip;
    return DestinationWord::None;
}

}  // namespace rtf
