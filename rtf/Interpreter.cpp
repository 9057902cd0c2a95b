/*
 * Makes one pass over the lexer's tokens. handle routes each token by group depth and the current
 * destination: font and colour text goes to TableReader, picture data to the picture buffer, and
 * document text to DocumentBuilder through appendText and beginContent. Text and hex bytes are
 * pooled per code page and decoded only when another token or a code-page change calls flushBytes,
 * so a multi-byte character split over several \' escapes decodes whole. Each group's state is
 * pushed on open and popped on close, and closing a destination group finishes what it gathered: a
 * font entry, a picture or a list label.
 */
#include "Interpreter.h"

#include "Formats.h"
#include "Properties.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace rtf {

namespace {

// Caps on the decoded picture bytes and on each side of the placed image, in pixels.
constexpr qsizetype maxPictureBytes = 64 * 1024 * 1024;
constexpr int maxImageSide = 4000;

QString specialCharacter(QByteArrayView word)
{
    struct Special { const char* word; char16_t character; };
    // Control words that each stand for one character; \nestcell and \nestrow become a tab and a
    // line separator rather than cells and rows.
    static constexpr Special kSpecials[] = {
        {"tab", u'\t'},         {"line", 0x2028},      {"softline", 0x2028},
        {"emdash", 0x2014},     {"endash", 0x2013},    {"bullet", 0x2022},
        {"lquote", 0x2018},     {"rquote", 0x2019},    {"ldblquote", 0x201C},
        {"rdblquote", 0x201D},  {"enspace", 0x2002},   {"emspace", 0x2003},
        {"qmspace", 0x2005},    {"zwj", 0x200D},       {"zwnj", 0x200C},
        {"ltrmark", 0x200E},    {"rtlmark", 0x200F},   {"nestcell", u'\t'},
        {"nestrow", 0x2028},
    };
    for (const Special& special : kSpecials) {
        if (word == special.word)
            return QString(QChar(special.character));
    }
    // An empty result means the word is not special, which is how structureWord tests it.
    return {};
}

}  // namespace

Interpreter::Interpreter(QByteArrayView rtf, QTextDocument& document)
    : lexer_(rtf), builder_(document), tables_(codePages_)
{
}

void Interpreter::run()
{
    // The loop also stops once the outermost group has closed, so anything after it is ignored.
    for (Token token = lexer_.next(); token.kind != Token::End && !finished_; token = lexer_.next())
        handle(token);
    // A truncated document: close what is still open, so that its last picture or paragraph shows.
    flushBytes();
    // Skipped and flattened levels hold no stack entries, so their counts are dropped, and each
    // remaining closeGroup pops one real level until finished_ is set.
    skippedDepth_ = 0;
    flattenedDepth_ = 0;
    while (!finished_)
        closeGroup();
}

void Interpreter::handle(const Token& original)
{
    Token token = original;
    // Fallback characters are taken before anything else, so they neither flush pending bytes nor
    // clear the \* flag.
    if (fallbackLeft_ > 0 && consumeFallback(token))
        return;
    // Only text and hex bytes extend the pending run. Any other token ends it, so the text decodes
    // before the structure that follows it.
    if (token.kind != Token::Text && token.kind != Token::HexByte)
        flushBytes();
    // \* applies only to the control word right after it.
    if (token.kind != Token::Word && !(token.kind == Token::Symbol && token.symbol == '*'))
        ignorableNext_ = false;

    const bool skipping = skippedDepth_ > 0 || state_.destination == Destination::Skip;
    switch (token.kind) {
    case Token::GroupOpen:
        // Inside a skipped group, braces only count depth. Past maxGroupDepth they count flattened
        // levels and push no state, so the stack never grows beyond the cap.
        if (skipping)
            ++skippedDepth_;
        else if (stack_.size() >= maxGroupDepth)
            ++flattenedDepth_;
        else
            openGroup();
        return;
    case Token::GroupClose:
        // Skipped levels are always the innermost, because opening tests skipping first, so
        // closing braces undo them first.
        if (skippedDepth_ > 0)
            --skippedDepth_;
        else if (flattenedDepth_ > 0)
            --flattenedDepth_;
        else
            closeGroup();
        return;
    default:
        break;
    }
    if (skipping || stack_.empty())  // nothing counts outside the document's outermost group
        return;

    switch (token.kind) {
    case Token::Word:
        if (flattenedDepth_ > 0)
            flattenedControlWord(token.data, token.hasParam, token.param);
        else
            controlWord(token.data, token.hasParam, token.param);
        break;
    case Token::Symbol:
        controlSymbol(token.symbol);
        break;
    case Token::Text:
        text(token.data);
        break;
    case Token::HexByte: {
        const char byte = char(token.byte);
        // A \'hh byte joins the pending bytes like any other text, so several of them can form one
        // multi-byte character.
        text(QByteArrayView(&byte, 1));
        break;
    }
    case Token::Binary:
        // Binary tokens are kept only inside a picture, up to the byte cap; anywhere else they are
        // dropped.
        if (state_.destination == Destination::Picture && picture_.data.size() < maxPictureBytes)
            picture_.data.append(token.data);
        break;
    default:
        break;
    }
}

// After \uN the next \ucN characters stand for it in readers without Unicode: pass over them.
bool Interpreter::consumeFallback(Token& token)
{
    switch (token.kind) {
    case Token::GroupOpen:
    case Token::GroupClose:
    case Token::End:
        // A group boundary ends the fallback, so an unfinished count never eats text from another
        // group.
        fallbackLeft_ = 0;
        return false;
    case Token::Text: {
        const qsizetype skipped = std::min<qsizetype>(fallbackLeft_, token.data.size());
        fallbackLeft_ -= int(skipped);
        token.data = token.data.sliced(skipped);
        return token.data.isEmpty();
    }
    default:
        // Any other token, such as a control word, a symbol or a hex byte, counts as one fallback
        // character.
        --fallbackLeft_;
        return true;
    }
}

void Interpreter::openGroup()
{
    // The current state is copied onto the stack. Changes inside the group edit state_, and
    // closeGroup undoes them by restoring the copy.
    stack_.push_back(state_);
}

void Interpreter::closeGroup()
{
    if (stack_.empty()) {
        finished_ = true;
        return;
    }
    // Only when the outermost group closes, and only if content came after the last break, does
    // that content get its block format.
    if (stack_.size() == 1 && state_.destination == Destination::Text && paragraphStarted_)
        builder_.setParagraphFormat(blockFormat(state_.paragraph));

    const Destination closing = state_.destination;
    state_ = std::move(stack_.back());
    stack_.pop_back();

    // Each finisher runs with the parent's state restored. Pictures and list text finish only when
    // the parent is another destination, so a subgroup inside \pict or \listtext does not end it
    // early.
    if (closing == Destination::Fonts)
        tables_.finishFontEntry(documentCodePage_);
    else if (closing == Destination::Picture && state_.destination != Destination::Picture)
        finishPicture();
    else if (closing == Destination::ListText && state_.destination != Destination::ListText)
        finishListText();
    if (stack_.empty())
        finished_ = true;
}

void Interpreter::controlWord(QByteArrayView word, bool hasParam, int param)
{
    const bool ignorable = std::exchange(ignorableNext_, false);
    switch (state_.destination) {
    case Destination::Fonts:
        // Any \*-marked word inside a font group passes over the rest of that group.
        if (ignorable)
            state_.destination = Destination::Skip;
        else
            tables_.fontWord(word, hasParam, param, documentCodePage_);
        return;
    case Destination::Colors:
        tables_.colorWord(word, param);
        return;
    case Destination::Picture:
        if (ignorable)
            state_.destination = Destination::Skip;
        else if (word == "pngblip")
            picture_.kind = Picture::Png;
        else if (word == "jpegblip")
            picture_.kind = Picture::Jpeg;
        else if (word.endsWith("blip") || word == "wmetafile" || word == "dibitmap"
                 || word == "wbitmap" || word == "macpict" || word == "pmmetafile")
            picture_.kind = Picture::Unsupported;
        else if (word == "picw")
            picture_.widthPixels = std::max(param, 0);
        else if (word == "pich")
            picture_.heightPixels = std::max(param, 0);
        else if (word == "picwgoal")
            picture_.widthGoal = std::max(param, 0);
        else if (word == "pichgoal")
            picture_.heightGoal = std::max(param, 0);
        else if (word == "picscalex")
            picture_.scaleX = std::clamp(param, 1, 1000);
        else if (word == "picscaley")
            picture_.scaleY = std::clamp(param, 1, 1000);
        return;
    default:
        break;
    }
    // Order matters: destinations first, then character and paragraph properties, then breaks,
    // tables, Unicode and code pages. A word that none of them knows is dropped.
    if (destinationWord(word, ignorable))
        return;
    if (applyCharacterWord(state_.character, word, hasParam, param))
        return;
    if (applyParagraphWord(state_.paragraph, word, hasParam, param))
        return;
    structureWord(word, hasParam, param);
}

// Inside a group beyond the depth cap: words that write text or breaks act, formatting words are
// dropped (the group has no state of its own to undo them at its end), and a destination passes
// over the rest of the group.
void Interpreter::flattenedControlWord(QByteArrayView word, bool hasParam, int param)
{
    const bool ignorable = std::exchange(ignorableNext_, false);
    // Non-text destinations get full handling, and the \* flag is handed back because controlWord
    // reads it again.
    if (state_.destination != Destination::Text && state_.destination != Destination::ListText) {
        ignorableNext_ = ignorable;
        controlWord(word, hasParam, param);
        return;
    }
    if (ignorable || lookupDestination(word) != DestinationWord::None) {
        // The innermost flattened level moves to the skip count, so every brace inside it is
        // passed over.
        --flattenedDepth_;
        skippedDepth_ = 1;  // until this group's own end
        return;
    }
    // These words would change state that outlives the flattened group, which has no saved state
    // to restore at its end, so they are dropped.
    if (word == "uc" || word == "trowd" || word == "cellx" || word == "ansicpg" || word == "deff")
        return;
    structureWord(word, hasParam, param);
}

bool Interpreter::destinationWord(QByteArrayView word, bool ignorable)
{
    switch (lookupDestination(word)) {
    case DestinationWord::Fonts:
        state_.destination = Destination::Fonts;
        tables_.startFontTable();
        return true;
    case DestinationWord::Colors:
        state_.destination = Destination::Colors;
        tables_.startColorTable();
        return true;
    case DestinationWord::Picture:
        state_.destination = Destination::Picture;
        picture_ = Picture{};
        return true;
    case DestinationWord::ListText:
        state_.destination = Destination::ListText;
        listLabel_.clear();
        return true;
    // A transparent word leaves the destination as it is, so its group's text goes wherever the
    // surrounding text goes.
    case DestinationWord::Transparent:
        return true;
    case DestinationWord::Skip:
        state_.destination = Destination::Skip;
        return true;
    case DestinationWord::None:
        break;
    }
    // An unknown word after \* opens a destination that is passed over.
    if (ignorable) {
        state_.destination = Destination::Skip;
        return true;
    }
    return false;
}

bool Interpreter::structureWord(QByteArrayView word, bool hasParam, int param)
{
    if (word == "par" || word == "sect" || word == "page") {
        endParagraph();
    } else if (word == "cell") {
        endCell();
    } else if (word == "row") {
        if (state_.destination == Destination::Text)
            builder_.endRow();
    } else if (word == "trowd") {
        cellEdges_.clear();
    } else if (word == "cellx") {
        // At most maxColumns edges are kept; later \cellx words in the same row are ignored.
        if (cellEdges_.size() < DocumentBuilder::maxColumns)
            cellEdges_.append(std::clamp(param, 0, Lexer::maxParam));
    } else if (word == "u") {
        const int code = param < 0 ? param + 65536 : param;
        appendText(QString(QChar(code >= 0 && code <= 0xFFFF ? char16_t(code) : u'\uFFFD')));
        fallbackLeft_ = state_.unicodeFallback;
    } else if (word == "uc") {
        state_.unicodeFallback = std::clamp(param, 0, 16);
    } else if (word == "ansi") {
        documentCodePage_ = CodePage::windows1252;
    } else if (word == "mac") {
        documentCodePage_ = 10000;
    } else if (word == "pc") {
        documentCodePage_ = 437;
    } else if (word == "pca") {
        documentCodePage_ = 850;
    } else if (word == "ansicpg") {
        // A missing or out-of-range code page falls back to Windows-1252.
        documentCodePage_ = param > 0 && param <= 65535 ? param : CodePage::windows1252;
    } else if (word == "deff") {
        // A \deff with no number leaves the default font unchanged, and a negative one becomes 0.
        if (hasParam)
            defaultFont_ = std::max(param, 0);
    } else if (const QString special = specialCharacter(word); !special.isEmpty()) {
        appendText(special);
    } else {
        return false;
    }
    return true;
}

void Interpreter::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        ignorableNext_ = true;
        break;
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes are ordinary text bytes, decoded with the text around
        // them.
        text(QByteArrayView(&symbol, 1));
        break;
    case '~':
        appendText(QString(QChar(0x00A0)));
        break;
    case '-':
        appendText(QString(QChar(0x00AD)));
        break;
    case '_':
        appendText(QString(QChar(0x2011)));
        break;
    case '\t':
        appendText(QStringLiteral("\t"));
        break;
    default:
        break;
    }
}

void Interpreter::text(QByteArrayView bytes)
{
    switch (state_.destination) {
    case Destination::Text:
    case Destination::ListText:
        appendBytes(bytes);
        break;
    case Destination::Fonts:
        tables_.fontText(bytes, documentCodePage_);
        break;
    case Destination::Colors:
        tables_.colorText(bytes);
        break;
    case Destination::Picture:
        pictureText(bytes);
        break;
    case Destination::Skip:
        break;
    }
}

void Interpreter::pictureText(QByteArrayView bytes)
{
    // Hex digits are read in pairs, and a pair may span tokens because highNibble persists between
    // calls. Any other character, such as a line break, is passed over, and a lone last digit is
    // dropped.
    for (char byte : bytes) {
        const int nibble = hexValue(byte);
        if (nibble < 0 || picture_.data.size() >= maxPictureBytes)
            continue;
        if (picture_.highNibble < 0) {
            picture_.highNibble = nibble;
        } else {
            // Example: the digits 8 and 9 give the byte 0x89.
            picture_.data.append(char(picture_.highNibble * 16 + nibble));
            picture_.highNibble = -1;
        }
    }
}

void Interpreter::finishPicture()
{
    // A picture whose parent group is not document text is dropped.
    if (picture_.kind == Picture::Unsupported || picture_.data.isEmpty()
        || state_.destination != Destination::Text) {
        return;
    }
    QImage image;
    // Only PNG and JPEG data reach this point; data that fails to decode shows nothing.
    if (!image.loadFromData(picture_.data, picture_.kind == Picture::Png ? "PNG" : "JPEG"))
        return;
    auto side = [](int goal, int pixels, int natural, int scale) {
        // The size comes from the goal in twips, else from \picw or \pich, else from the image's
        // own size, and is then scaled by the percentage. Example: picwgoal 1440 at picscalex 50
        // gives 96 * 0.5 = 48 pixels, clamped to 1..maxImageSide.
        const double size = goal > 0 ? twipsToPixels(goal) : pixels > 0 ? pixels : natural;
        return std::clamp(size * scale / 100.0, 1.0, double(maxImageSide));
    };
    // The picture counts as paragraph content, so it may open a table cell and write a pending
    // list label first.
    beginContent(state_.paragraph.inTable);
    builder_.insertImage(image,
                         side(picture_.widthGoal, picture_.widthPixels, image.width(), picture_.scaleX),
                         side(picture_.heightGoal, picture_.heightPixels, image.height(), picture_.scaleY));
    picture_ = Picture{};
}

void Interpreter::finishListText()
{
    // The flag is set even for a blank label, so this paragraph gets no default bullet.
    listTextInParagraph_ = true;
    const bool blank = std::all_of(listLabel_.cbegin(), listLabel_.cend(),
                                   [](const auto& piece) { return piece.first.trimmed().isEmpty(); });
    if (blank) {
        listLabel_.clear();
        return;
    }
    // Leading all-blank pieces are removed. The blank test above proved that at least one piece is
    // not blank, so first() is valid.
    while (!listLabel_.isEmpty() && listLabel_.first().first.trimmed().isEmpty())
        listLabel_.removeFirst();
    QString& first = listLabel_.first().first;
    qsizetype leading = 0;  // the blanks between \plain and the label
    while (leading < first.size() && first[leading] == u' ')
        ++leading;
    first.remove(0, leading);
    // The label keeps what it sets itself and takes the rest from the paragraph around it.
    const QTextCharFormat paragraph = currentCharFormat();
    for (auto& piece : listLabel_) {
        // Example: a label that sets only bold, inside a 12 pt paragraph, shows in bold at 12 pt.
        QTextCharFormat format = paragraph;
        format.merge(piece.second);
        piece.second = format;
    }
}

int Interpreter::currentCodePage() const
{
    const FontTable& fonts = tables_.fonts();
    const auto font = fonts.constFind(state_.character.font >= 0 ? state_.character.font : defaultFont_);
    // A font with code page 0, or a font missing from the table, falls back to the document's code
    // page.
    if (font != fonts.constEnd() && font->codePage != 0)
        return font->codePage;
    return documentCodePage_;
}

void Interpreter::appendBytes(QByteArrayView bytes)
{
    const int codePage = currentCodePage();
    // A switch to a font with another code page first decodes the bytes read under the old one.
    if (!pendingBytes_.isEmpty() && codePage != pendingCodePage_)
        flushBytes();
    pendingCodePage_ = codePage;
    pendingBytes_.append(bytes);
}

void Interpreter::flushBytes()
{
    if (pendingBytes_.isEmpty())
        return;
    // The text takes the format current at flush time. That is still the format the bytes were
    // read under, because any token that changes the format flushes first.
    const QString decoded = codePages_.decode(pendingCodePage_, pendingBytes_);
    pendingBytes_.clear();
    appendText(decoded);
}

QTextCharFormat Interpreter::currentCharFormat() const
{
    return charFormat(state_.character, defaultFont_, tables_.fonts(), tables_.colors());
}

void Interpreter::appendText(const QString& text)
{
    if (state_.destination == Destination::ListText) {
        // A label keeps at most 16 pieces; any further pieces are dropped.
        if (listLabel_.size() < 16)
            listLabel_.append({text, currentCharFormat()});
        return;
    }
    if (state_.destination != Destination::Text)
        return;
    beginContent(state_.paragraph.inTable);
    builder_.insertText(text, currentCharFormat());
}

void Interpreter::beginContent(bool inTable)
{
    // Placement runs for every piece of content, so a table is entered or left before the first
    // piece inside or outside it.
    builder_.place(inTable, cellEdges_);
    if (paragraphStarted_)
        return;
    paragraphStarted_ = true;
    // The list label is written once, at the first content of its paragraph.
    if (!listLabel_.isEmpty()) {
        for (const auto& [text, format] : std::as_const(listLabel_))
            builder_.insertText(text, format);
        listLabel_.clear();
    } else if (state_.paragraph.list > 0 && !listTextInParagraph_) {
        // A list paragraph that does not spell out its label gets a plain bullet.
        builder_.insertText(QStringLiteral("\u2022\t"), currentCharFormat());
    }
}

void Interpreter::endParagraph()
{
    // Some writers put a whole list item, paragraph mark included, inside \listtext: it is text.
    if (state_.destination == Destination::ListText)
        state_.destination = Destination::Text;
    if (state_.destination != Destination::Text)
        return;
    beginContent(state_.paragraph.inTable);
    // Because beginContent runs first, even an empty list paragraph gets its label or bullet. The
    // paragraph mark takes the current character format.
    builder_.endParagraph(blockFormat(state_.paragraph), currentCharFormat());
    paragraphStarted_ = false;
    listTextInParagraph_ = false;
}

void Interpreter::endCell()
{
    if (state_.destination != Destination::Text)
        return;
    // A cell's content always counts as table content, even when its paragraph lacks \intbl.
    beginContent(true);
    builder_.endCell(blockFormat(state_.paragraph), cellEdges_);
    paragraphStarted_ = false;
    listTextInParagraph_ = false;
}

}  // namespace rtf
