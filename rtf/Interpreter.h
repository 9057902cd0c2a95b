#pragma once
// Reads an RTF token stream into a QTextDocument. Groups are kept on an explicit stack (no
// recursion) with a depth cap, so no input can exhaust the stack or the heap. Groups deeper than
// the cap are flattened: they lose their own formatting (they keep the format of the deepest
// group the stack holds), but their text, breaks and special characters are shown; a
// destination that opens inside one (a picture, a field's instructions…) is passed over.
#include "CodePage.h"
#include "DocumentBuilder.h"
#include "GroupState.h"
#include "Lexer.h"
#include "TableReader.h"

#include <QByteArray>
#include <QList>
#include <QTextDocument>

#include <vector>

namespace rtf {

class Interpreter {
public:
    static constexpr int maxGroupDepth = 256;

    Interpreter(QByteArrayView rtf, QTextDocument& document);
    void run();

private:
    void handle(const Token& token);
    bool consumeFallback(Token& token);
    void openGroup();
    void closeGroup();
    void controlWord(QByteArrayView word, bool hasParam, int param);
    void flattenedControlWord(QByteArrayView word, bool hasParam, int param);
    void controlSymbol(char symbol);
    bool destinationWord(QByteArrayView word, bool ignorable);
    bool structureWord(QByteArrayView word, bool hasParam, int param);
    void text(QByteArrayView bytes);
    void pictureText(QByteArrayView bytes);

    void appendBytes(QByteArrayView bytes);
    void flushBytes();
    void appendText(const QString& text);
    void beginContent(bool inTable);
    void endParagraph();
    void endCell();
    void finishPicture();
    void finishListText();
    int currentCodePage() const;
    QTextCharFormat currentCharFormat() const;

    Lexer lexer_;
    DocumentBuilder builder_;
    CodePage codePages_;
    std::vector<GroupState> stack_;
    GroupState state_;
    int skippedDepth_ = 0;        // open groups inside a group being passed over
    int flattenedDepth_ = 0;      // open groups beyond the depth cap, read without a state of their own
    bool ignorableNext_ = false;  // \* seen: an unknown destination that follows is skipped
    bool finished_ = false;
    int fallbackLeft_ = 0;        // fallback characters of the last \u still to pass over

    int documentCodePage_ = CodePage::windows1252;
    int defaultFont_ = -1;
    TableReader tables_;
    QList<int> cellEdges_;

    QByteArray pendingBytes_;
    int pendingCodePage_ = 0;

    struct Picture {
        enum Kind { Unsupported, Png, Jpeg } kind = Unsupported;
        QByteArray data;
        int highNibble = -1;
        int widthPixels = 0, heightPixels = 0;
        int widthGoal = 0, heightGoal = 0;  // twips
        int scaleX = 100, scaleY = 100;
    } picture_;

    // The bullet or number of the coming list item, written when its paragraph begins (inside
    // the right table cell); blanks alone are dropped.
    QList<QPair<QString, QTextCharFormat>> listLabel_;
    bool listTextInParagraph_ = false;
    bool paragraphStarted_ = false;
};

}  // namespace rtf
