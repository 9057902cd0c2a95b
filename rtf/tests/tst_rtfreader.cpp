// The reader on hand-written snippets: characters (\u with fallbacks, code pages, special
// symbols), destinations passed over, formats and their scoping by groups, pictures, tables,
// list labels, and damaged input.
#include "RtfReader.h"
#include "RtfTestHelpers.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

using namespace rtftest;

// Qt Test runs each private slot as a test. A slot ending in _data fills a table of rows, and the
// slot of the same name without it then runs once per row, reading the columns through QFETCH. The
// column names and types must therefore match in both.
class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void characters_data();
    void characters();
    void skippedDestinations_data();
    void skippedDestinations();
    void listLabels_data();
    void listLabels();
    void nestedGroupsRestoreFormatting();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void unformattedTextKeepsTheDefaultFont();
    void fontTableGivesFamilies();
    void pictures_data();
    void pictures();
    void tables();
    void rowsWiderThanTheFirstGrowTheTable();
    void notRtf_data();
    void notRtf();
    void malformed_data();
    void malformed();
    void deepNesting();
    void binaryGarbage();
};

namespace {

// Reads into a fresh document and returns its text, or an "<error: …>" string carrying the
// reader's message. A failed read then shows up as a text mismatch in QCOMPARE without a separate
// check.
QString readText(const QByteArray& rtf)
{
    QTextDocument document;
    const core::Result<void> result = rtf::read(rtf, document);
    return result ? text(document) : QStringLiteral("<error: %1>").arg(result.error().message);
}

// QByteArray::toHex gives two lowercase digits per byte, which is the form the \pict data takes in
// the picture rows.
QByteArray hex(const QByteArray& bytes) { return bytes.toHex(); }

// Encodes a solid 6 by 4 image in the named format, and the picture tests expect the decoded
// resource back at 6 by 4. If saving fails, the returned array stays empty.
QByteArray encodedImage(const char* format)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x40, 0x80));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

}  // namespace

void TestRtfReader::characters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Each \par ends a paragraph and shows as a newline in the text, so two \par give two
    // newlines.
    QTest::newRow("plain paragraphs") << QByteArray("{\\rtf1 uno\\par dos\\par}") << u"uno\ndos\n"_qs;
    // Raw CR and LF bytes are not content, so "un", CR LF and "o" join into one word and the
    // trailing LF adds nothing.
    QTest::newRow("line ends are not text") << QByteArray("{\\rtf1 un\r\no\n}") << u"uno"_qs;
    QTest::newRow("\\u with default fallback of 1") << QByteArray("{\\rtf1 a\\u241?o}") << u"año"_qs;
    QTest::newRow("\\uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u8364 EUx}") << u"€x"_qs;
    QTest::newRow("\\uc0 skips none") << QByteArray("{\\rtf1\\uc0\\u8364 x}") << u"€x"_qs;
    QTest::newRow("fallback as \\'hh") << QByteArray("{\\rtf1 canci\\u243\\'f3n}") << u"canción"_qs;
    QTest::newRow("\\uc restored by group") << QByteArray("{\\rtf1{\\uc2\\u8364??}\\u241?b}") << u"€ñb"_qs;
    QTest::newRow("fallback cut by group end") << QByteArray("{\\rtf1\\uc3{\\u8364?}x}") << u"€x"_qs;
    QTest::newRow("negative \\u: surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUtf8("\xF0\x9F\x98\x80");
    // A value beyond the 16-bit range becomes U+FFFD instead of being dropped.
    QTest::newRow("\\u out of range") << QByteArray("{\\rtf1 \\u99999999?}") << u"\uFFFD"_qs;
    // With no code page named, the expected text shows that \'hh bytes are decoded as cp1252.
    QTest::newRow("cp1252 without \\ansicpg")
        << QByteArray("{\\rtf1 \\'e1\\'f1\\'80\\'93\\'85}") << u"áñ€“…"_qs;
    QTest::newRow("cp1252 named") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 ni\\'f1o}") << u"niño"_qs;
    QTest::newRow("cp1251 document") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << u"При"_qs;
    // \pca selects code page 850, so byte escapes are read with that table instead of cp1252.
    QTest::newRow("cp850 document") << QByteArray("{\\rtf1\\pca \\'a4\\'82}") << u"ñé"_qs;
    // \fcharset204 on font f1 makes \'c0 decode with a Cyrillic code page while f1 is current.
    // Switching back to f0 returns to cp1252 for the same byte.
    QTest::newRow("font charset 204 over cp1252")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
                      "\\f1 \\'c0\\f0 \\'c0}")
        << u"АÀ"_qs;
    // A raw byte above 0x7F in the text goes through the code page too, since the lone 0xF1 is not
    // valid UTF-8.
    QTest::newRow("8-bit text bytes") << QByteArray("{\\rtf1 ni\xf1o}") << u"niño"_qs;
    // A font with \fcharset2 has its own mapping, under which \'b7 gives a bullet.
    QTest::newRow("symbol font bullet")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1\\'b7}}") << u"•"_qs;
    QTest::newRow("special symbols")
        << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
        << u"a\u00A0b\u00ADc\u2011d\u2014\u2013\u2022\u2018\u2019\u201C\u201D"_qs;
    // \line is a break inside the paragraph, U+2028, not a new paragraph.
    QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}") << u"a\tb\u2028c"_qs;
    QTest::newRow("escaped braces") << QByteArray("{\\rtf1 \\{x\\}\\\\}") << u"{x}\\"_qs;
    // Unknown control words, with or without a number, produce nothing, and their delimiting space
    // is consumed with them.
    QTest::newRow("unknown words leave text") << QByteArray("{\\rtf1\\foo123 a\\bar b}") << u"ab"_qs;
    // The field's instruction stays hidden and only its \fldrslt text is shown.
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt enlace}}}") << u"enlace"_qs;
    // \bin4 takes the next four bytes raw, "{}}\" here, so their braces and backslash are not
    // syntax. The "}" after them then closes the blob group.
    QTest::newRow("\\bin data is not text")
        << QByteArray("{\\rtf1 a{\\*\\blob\\bin4 {}}\\}b}") << u"ab"_qs;
}

void TestRtfReader::characters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
}

// Each row puts a destination around or between "A" and " B". Every row must read back as exactly
// "A B", so no hidden content, nested groups included, may leak into the text.
void TestRtfReader::skippedDestinations_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("\\* unknown with nested groups") << QByteArray("{\\rtf1 A{\\*\\unknown x{y{z}}} B}");
    QTest::newRow("info and title") << QByteArray("{\\rtf1{\\info{\\title T}{\\author W}}A B}");
    QTest::newRow("stylesheet") << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1 H1;}}A B}");
    QTest::newRow("header and footer") << QByteArray("{\\rtf1{\\header H}A{\\footerl F} B}");
    QTest::newRow("generator") << QByteArray("{\\rtf1{\\*\\generator Riched20 10.0;}A B}");
    QTest::newRow("bookmark") << QByteArray("{\\rtf1 A{\\*\\bkmkstart m} B{\\*\\bkmkend m}}");
    QTest::newRow("list table") << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext \\'01\\u-3913 ?;}}}}A B}");
    // A picture kind that is not decoded is dropped together with its hex data.
    QTest::newRow("unsupported picture kind") << QByteArray("{\\rtf1 A{\\pict\\wmetafile8 0102abcd} B}");
    // \nonshppict holds a fallback copy of a picture and is hidden, so its metafile data never
    // reaches the text.
    QTest::newRow("word's fallback picture") << QByteArray("{\\rtf1 A{\\nonshppict{\\pict\\wmetafile8 0102}} B}");
    // \bin3 consumes three closing braces as data. Only the fourth brace closes the \* group, so
    // the brace balance is kept.
    QTest::newRow("\\* destination holding \\bin with braces") << QByteArray("{\\rtf1 A{\\*\\x\\bin3 }}}} B}");
}

void TestRtfReader::skippedDestinations()
{
    QFETCH(QByteArray, rtf);
    QCOMPARE(readText(rtf), u"A B"_qs);
}

void TestRtfReader::listLabels_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The \listtext group supplies the label: \'95 comes out as a bullet, followed by the \tab and
    // then the item text.
    QTest::newRow("\\listtext") << QByteArray("{\\rtf1{\\listtext\\pard\\plain \\'95\\tab}\\ls1 uno\\par}") << u"•\tuno\n"_qs;
    QTest::newRow("numbered \\listtext")
        << QByteArray("{\\rtf1{\\listtext 1.\\tab}\\ls2 uno\\par{\\listtext 2.\\tab}\\ls2 dos\\par}")
        << u"1.\tuno\n2.\tdos\n"_qs;
    QTest::newRow("\\pntext in a symbol font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'b7\\tab}"
                      "{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}uno\\par}")
        << u"•\tuno\n"_qs;
    // A paragraph in a list with no label group gets a bullet and a tab put in front.
    QTest::newRow("\\ls without its label gets a bullet") << QByteArray("{\\rtf1\\pard\\ls1 uno\\par}") << u"•\tuno\n"_qs;
    // A label holding only a tab adds nothing, so the heading text stands alone.
    QTest::newRow("blank label of a numbered heading is dropped")
        << QByteArray("{\\rtf1{\\listtext\\pard\\plain \\tab}\\ls1 T\\'edtulo\\par}") << u"Título\n"_qs;
}

void TestRtfReader::listLabels()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
}

// Each letter sits at a different group depth, and the table below lists the formats each must
// carry. The colour table's first entry is empty and entry 1 is red.
void TestRtfReader::nestedGroupsRestoreFormatting()
{
    QTextDocument document;
    QVERIFY(rtf::read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}"
                      "a{\\b b{\\i\\cf1 c}d}e{\\ul f\\plain g}h}",
                      document));
    QCOMPARE(text(document), u"abcdefgh"_qs);
    // g loses the underline through \plain inside its group. h comes after that group closes and
    // is back to the outer plain state, like a and e.
    const struct { QString piece; bool bold, italic, underline, red; } expected[] = {
        {u"a"_qs, false, false, false, false}, {u"b"_qs, true, false, false, false},
        {u"c"_qs, true, true, false, true},    {u"d"_qs, true, false, false, false},
        {u"e"_qs, false, false, false, false}, {u"f"_qs, false, false, true, false},
        {u"g"_qs, false, false, false, false}, {u"h"_qs, false, false, false, false},
    };
    for (const auto& e : expected) {
        const QTextCharFormat format = charFormatAt(document, e.piece);
        QVERIFY2(format.fontWeight() == (e.bold ? QFont::Bold : QFont::Normal), qPrintable(e.piece));
        QVERIFY2(format.fontItalic() == e.italic, qPrintable(e.piece));
        QVERIFY2(format.fontUnderline() == e.underline, qPrintable(e.piece));
        QVERIFY2((format.foreground().color() == QColor(Qt::red)) == e.red, qPrintable(e.piece));
    }
}

void TestRtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");

    // Entry 0 is the empty automatic colour, 1 is red and 2 is green.
    const QByteArray colours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";
    QTest::newRow("bold") << QByteArray("{\\rtf1 \\b X}") << int(QTextFormat::FontWeight) << QVariant(int(QFont::Bold));
    QTest::newRow("italic") << QByteArray("{\\rtf1 \\i X}") << int(QTextFormat::FontItalic) << QVariant(true);
    QTest::newRow("underline") << QByteArray("{\\rtf1 \\ul X}") << int(QTextFormat::TextUnderlineStyle)
                               << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("double underline") << QByteArray("{\\rtf1 \\uldb X}") << int(QTextFormat::TextUnderlineStyle)
                                      << QVariant(int(QTextCharFormat::SingleUnderline));
    // Turning a format off leaves the property unset instead of storing it as off, so the expected
    // value is an empty QVariant. The same holds for \b0, \cf0, a colour index past the table and
    // \plain.
    QTest::newRow("\\ulnone") << QByteArray("{\\rtf1 \\ul\\ulnone X}") << int(QTextFormat::TextUnderlineStyle)
                              << QVariant();
    QTest::newRow("\\b0") << QByteArray("{\\rtf1 \\b\\b0 X}") << int(QTextFormat::FontWeight) << QVariant();
    QTest::newRow("strike") << QByteArray("{\\rtf1 \\strike X}") << int(QTextFormat::FontStrikeOut) << QVariant(true);
    // \fs counts half points: 28 / 2 = 14.
    QTest::newRow("size in half points") << QByteArray("{\\rtf1 \\fs28 X}") << int(QTextFormat::FontPointSize) << QVariant(14.0);
    // Oversized sizes are capped, and the expected value shows the cap at 1638 points.
    QTest::newRow("size clamped") << QByteArray("{\\rtf1 \\fs999999999999 X}") << int(QTextFormat::FontPointSize) << QVariant(1638.0);
    QTest::newRow("text colour") << QByteArray("{\\rtf1" + colours + "\\cf1 X}") << int(QTextFormat::ForegroundBrush)
                                 << QVariant(QBrush(QColor(255, 0, 0)));
    QTest::newRow("\\cf0 is automatic") << QByteArray("{\\rtf1" + colours + "\\cf1\\cf0 X}") << int(QTextFormat::ForegroundBrush)
                                         << QVariant();
    QTest::newRow("colour beyond the table") << QByteArray("{\\rtf1" + colours + "\\cf9 X}") << int(QTextFormat::ForegroundBrush)
                                             << QVariant();
    QTest::newRow("highlight") << QByteArray("{\\rtf1" + colours + "\\highlight2 X}") << int(QTextFormat::BackgroundBrush)
                               << QVariant(QBrush(QColor(0, 128, 0)));
    QTest::newRow("\\cb") << QByteArray("{\\rtf1" + colours + "\\cb1 X}") << int(QTextFormat::BackgroundBrush)
                          << QVariant(QBrush(QColor(255, 0, 0)));
    QTest::newRow("\\plain resets") << QByteArray("{\\rtf1 \\b\\i\\fs40\\plain X}") << int(QTextFormat::FontPointSize) << QVariant();
}

void TestRtfReader::characterFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    QTextDocument document;
    QVERIFY(rtf::read(rtf, document));
    const QTextCharFormat format = charFormatAt(document, u"X"_qs);
    QCOMPARE(format.property(property), expected);
}

void TestRtfReader::paragraphFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");

    // \ql after \qc wins, because the last alignment word before the text decides.
    QTest::newRow("left") << QByteArray("{\\rtf1\\qc\\ql X\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignLeft));
    QTest::newRow("centre") << QByteArray("{\\rtf1\\qc X\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("right") << QByteArray("{\\rtf1\\qr X\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignRight));
    QTest::newRow("justified") << QByteArray("{\\rtf1\\qj X\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignJustify));
    QTest::newRow("\\pard resets") << QByteArray("{\\rtf1\\qc\\pard X\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignLeft));
    // A paragraph takes the formatting in force at its \par, even when that formatting is set
    // after its text.
    QTest::newRow("alignment at \\par counts") << QByteArray("{\\rtf1 X\\qr\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignRight));
    // Text left at the end with no \par still becomes a paragraph with its own format.
    QTest::newRow("last paragraph without \\par") << QByteArray("{\\rtf1 a\\par\\qc X}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignHCenter));
    // Twips become pixels at 96 per inch with 1440 twips to the inch, a factor of 15: 720 / 15 =
    // 48, 1440 / 15 = 96, -360 / 15 = -24, 240 / 15 = 16 and 120 / 15 = 8.
    QTest::newRow("left indent") << QByteArray("{\\rtf1\\li720 X\\par}") << int(QTextFormat::BlockLeftMargin) << QVariant(48.0);
    QTest::newRow("right indent") << QByteArray("{\\rtf1\\ri1440 X\\par}") << int(QTextFormat::BlockRightMargin) << QVariant(96.0);
    QTest::newRow("first line") << QByteArray("{\\rtf1\\li720\\fi-360 X\\par}") << int(QTextFormat::TextIndent) << QVariant(-24.0);
    QTest::newRow("space before") << QByteArray("{\\rtf1\\sb240 X\\par}") << int(QTextFormat::BlockTopMargin) << QVariant(16.0);
    QTest::newRow("space after") << QByteArray("{\\rtf1\\sa120 X\\par}") << int(QTextFormat::BlockBottomMargin) << QVariant(8.0);
    // Huge indents are capped, and the expected value shows the cap at 2112 pixels.
    QTest::newRow("indent clamped") << QByteArray("{\\rtf1\\li99999999 X\\par}") << int(QTextFormat::BlockLeftMargin) << QVariant(2112.0);
    // With \slmult1 the value is a multiple of single spacing, which is 240 twips: 360 / 240 =
    // 1.5, stored as 150 percent.
    QTest::newRow("line spacing multiple") << QByteArray("{\\rtf1\\sl360\\slmult1 X\\par}") << int(QTextFormat::LineHeight) << QVariant(150.0);
    QTest::newRow("line spacing at least") << QByteArray("{\\rtf1\\sl300\\slmult0 X\\par}") << int(QTextFormat::LineHeightType)
                                           << QVariant(int(QTextBlockFormat::MinimumHeight));
    // A negative \sl means an exact line height, while a positive value with \slmult0 means at
    // least that height.
    QTest::newRow("line spacing exact") << QByteArray("{\\rtf1\\sl-300 X\\par}") << int(QTextFormat::LineHeightType)
                                        << QVariant(int(QTextBlockFormat::FixedHeight));
    // The \qc inside the group ends with the group, so X's paragraph is left-aligned.
    QTest::newRow("paragraph state restored by group")
        << QByteArray("{\\rtf1{\\qc a\\par}X\\par}") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignLeft));
}

void TestRtfReader::paragraphFormats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    QTextDocument document;
    QVERIFY(rtf::read(rtf, document));
    const QTextBlockFormat format = blockFormatAt(document, u"X"_qs);
    const QVariant actual = format.property(property);
    // Properties may be stored as enums, ints or doubles, so both sides are converted before
    // comparing. Double rows are compared as doubles so that fractional pixels count.
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else
        QCOMPARE(actual.toInt(), expected.toInt());
}

// The reader must not change the document's default font. Text with no size or font word must
// carry no size or family of its own, so that it inherits that default.
void TestRtfReader::unformattedTextKeepsTheDefaultFont()
{
    QTextDocument document;
    QFont defaultFont(u"DejaVu Sans"_qs);
    defaultFont.setPointSizeF(8.25);
    document.setDefaultFont(defaultFont);
    QVERIFY(rtf::read("{\\rtf1\\ansi llano {\\fs30 grande}}", document));
    QCOMPARE(document.defaultFont().pointSizeF(), 8.25);
    const QTextCharFormat plain = charFormatAt(document, u"llano"_qs);
    QVERIFY(!plain.hasProperty(QTextFormat::FontPointSize));
    QVERIFY(!plain.hasProperty(QTextFormat::FontFamilies));
    // \fs30 gives 30 / 2 = 15 points.
    QCOMPARE(charFormatAt(document, u"grande"_qs).fontPointSize(), 15.0);
}

// The family list must hold only the font's name, not the \falt alternate, and \froman must become
// a serif style hint.
void TestRtfReader::fontTableGivesFamilies()
{
    QTextDocument document;
    QVERIFY(rtf::read("{\\rtf1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman{\\*\\falt Tms};}"
                      "\\f1\\fmodern Courier New;}A \\f1 B}",
                      document));
    QCOMPARE(charFormatAt(document, u"A"_qs).fontFamilies().toStringList(), QStringList{u"Times New Roman"_qs});
    QCOMPARE(charFormatAt(document, u"A"_qs).fontStyleHint(), QFont::Serif);
    QCOMPARE(charFormatAt(document, u"B"_qs).fontFamilies().toStringList(), QStringList{u"Courier New"_qs});
}

void TestRtfReader::pictures_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("imageCount");
    QTest::addColumn<QSizeF>("shownSize");

    // The goal sizes are in twips, 1440 / 15 = 96 and 720 / 15 = 48 pixels, and they override the
    // picture's own 6 by 4.
    QTest::newRow("png, goal size") << "{\\rtf1 a{\\pict\\pngblip\\picw6\\pich4\\picwgoal1440\\pichgoal720 "
                                           + hex(encodedImage("PNG")) + "}b}"
                                    << 1 << QSizeF(96, 48);
    // The scale percentages apply to the image's 6 by 4 pixels: 6 × 200% = 12 and 4 × 50% = 2.
    QTest::newRow("jpeg, scaled") << "{\\rtf1 a{\\pict\\jpegblip\\picscalex200\\picscaley50\n"
                                         + hex(encodedImage("JPEG")) + "}b}"
                                  << 1 << QSizeF(12, 2);
    // \bin carries the PNG bytes raw, with the count taken from the encoded size. With no goal or
    // scale, the shown size is the image's own.
    QTest::newRow("png as \\bin") << "{\\rtf1 a{\\pict\\pngblip\\bin" + QByteArray::number(encodedImage("PNG").size())
                                         + " " + encodedImage("PNG") + "}b}"
                                  << 1 << QSizeF(6, 4);
    // The \shppict picture is used and the \nonshppict fallback beside it is hidden, so exactly
    // one image appears. The \picprop group inside the \pict is not picture data.
    QTest::newRow("word's \\shppict") << "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip "
                                             + hex(encodedImage("PNG")) + "}}{\\nonshppict{\\pict\\wmetafile8 00}}b}"
                                      << 1 << QSizeF(6, 4);
    // Data that does not decode gives no image, yet the read still succeeds with the text around
    // it.
    QTest::newRow("broken png data") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000}b}") << 0 << QSizeF();
    // Only the first 40 hex digits are present, and the document ends there with its groups still
    // open.
    QTest::newRow("truncated picture") << "{\\rtf1 a{\\pict\\pngblip " + hex(encodedImage("PNG")).left(40) << 0 << QSizeF();
}

void TestRtfReader::pictures()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, imageCount);
    QFETCH(QSizeF, shownSize);
    QTextDocument document;
    QVERIFY(rtf::read(rtf, document));
    // The leading "a" must survive in every row, including those with no image.
    QVERIFY(text(document).startsWith(u'a'));
    const QList<QTextImageFormat> found = images(document);
    QCOMPARE(found.size(), imageCount);
    if (imageCount == 0)
        return;
    QCOMPARE(QSizeF(found[0].width(), found[0].height()), shownSize);
    // The image format's name is the key under which the decoded picture is stored as a document
    // resource.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(found[0].name()));
    QCOMPARE(resource.value<QImage>().size(), QSize(6, 4));
    // The image takes one character, U+FFFC, between a and b.
    QCOMPARE(text(document), u"a\uFFFCb"_qs);
}

void TestRtfReader::tables()
{
    QTextDocument document;
    // There are two rows, each with right cell boundaries at 2000 and 6000 twips. The second row's
    // last cell holds two paragraphs split by \par.
    QVERIFY(rtf::read("{\\rtf1 antes\\par"
                      "\\trowd\\cellx2000\\cellx6000\\pard\\intbl Sigla\\cell\\pard\\intbl Nombre largo\\cell\\row"
                      "\\trowd\\cellx2000\\cellx6000\\pard\\intbl BN\\cell\\pard\\intbl Biblioteca\\par Nacional\\cell\\row"
                      "\\pard despu\\'e9s\\par}",
                      document));
    const QList<QTextTable*> found = rtftest::tables(document);
    QCOMPARE(found.size(), 1);
    QTextTable* table = found[0];
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    QCOMPARE(cellText(table, 0, 0), u"Sigla"_qs);
    QCOMPARE(cellText(table, 0, 1), u"Nombre largo"_qs);
    QCOMPARE(cellText(table, 1, 0), u"BN"_qs);
    QCOMPARE(cellText(table, 1, 1), u"Biblioteca\nNacional"_qs);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    // Column widths are percentages of the table, the first boundary over the last: 100 × 2000 /
    // 6000 ≈ 33.3.
    QCOMPARE(widths[0].rawValue(), 100.0 * 2000 / 6000);
    // The text around the table stays outside it, with no blank paragraph before the table.
    QCOMPARE(document.firstBlock().text(), u"antes"_qs);
    QVERIFY(!QTextCursor(document.firstBlock()).currentTable());
    const QTextCursor after = cursorAt(document, u"después"_qs);
    QVERIFY(!after.isNull());
    QVERIFY(!after.currentTable());
    // The paragraph after the table directly follows the last cell's last block, so no blank
    // paragraph sits between them.
    QCOMPARE(after.block().previous(), table->cellAt(1, 1).lastCursorPosition().block());
}

void TestRtfReader::rowsWiderThanTheFirstGrowTheTable()
{
    QTextDocument document;
    // The first row defines one cell and the second defines three, so the table must widen to
    // three columns instead of dropping the extra cells.
    QVERIFY(rtf::read("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row"
                      "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl b\\cell c\\cell d\\cell\\row}",
                      document));
    QTextTable* table = rtftest::tables(document).value(0);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(cellText(table, 0, 0), u"a"_qs);
    QCOMPARE(cellText(table, 1, 2), u"d"_qs);
}

void TestRtfReader::notRtf_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("reason");
    // Empty input and input that is not RTF fail with different messages.
    QTest::newRow("empty") << QByteArray() << u"el archivo está vacío"_qs;
    QTest::newRow("plain text") << QByteArray("Hola, mundo") << u"el archivo no está en formato RTF"_qs;
    // An RTF group inside other markup is rejected, because the header must come first, with only
    // blanks allowed before it as a malformed row shows.
    QTest::newRow("html") << QByteArray("<html>{\\rtf1}</html>") << u"el archivo no está en formato RTF"_qs;
}

void TestRtfReader::notRtf()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, reason);
    QTextDocument document;
    // The document is filled beforehand so the test can show that a failed read still leaves it
    // empty.
    document.setPlainText(u"anterior"_qs);
    const core::Result<void> result = rtf::read(input, document);
    QVERIFY(!result);
    QCOMPARE(result.error().message, reason);
    QVERIFY(document.isEmpty());
}

void TestRtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Rows expecting an empty string still read successfully, since a failed read would give an
    // "<error: …>" text instead.
    QTest::newRow("only the header") << QByteArray("{\\rtf") << QString();
    QTest::newRow("leading blanks") << QByteArray("\r\n  {\\rtf1 a}") << u"a"_qs;
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 {\\b a{\\i b") << u"ab"_qs;
    // Once the outermost group closes, anything after it is ignored.
    QTest::newRow("extra closing braces end the document") << QByteArray("{\\rtf1 a}}}} b") << u"a"_qs;
    QTest::newRow("truncated control word") << QByteArray("{\\rtf1 a\\") << u"a"_qs;
    // A single hex digit at the end does not form an escape, so the "e" is kept as text.
    QTest::newRow("truncated \\'h") << QByteArray("{\\rtf1 a\\'e") << u"ae"_qs;
    // An escape without hex digits produces nothing, and the two characters after it are read as
    // ordinary text.
    QTest::newRow("bad hex digits") << QByteArray("{\\rtf1 a\\'zz b}") << u"azz b"_qs;
    // Replacing each of 200000 backslashes with backslash-quote gives 200000 escapes in a row with
    // no valid hex digits, and none of them may add text.
    QTest::newRow("many bad hex escapes") << QByteArray("{\\rtf1 a") + QByteArray(200000, '\\').replace("\\", "\\'") + "}"
                                         << u"a"_qs;
    // A \bin count larger than the remaining input swallows the rest, leaving only a.
    QTest::newRow("huge \\bin") << QByteArray("{\\rtf1 a\\bin99999999999 xyz}") << u"a"_qs;
    // A negative \bin count takes no bytes, so b stays as text.
    QTest::newRow("negative \\bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << u"ab"_qs;
    QTest::newRow("huge \\uc") << QByteArray("{\\rtf1\\uc999999999 \\u65 bcdefghijklmnopqrstuvwxyz}") << u"Arstuvwxyz"_qs;
    QTest::newRow("very long control word") << QByteArray("{\\rtf1 \\") + QByteArray(100000, 'b') + " a}" << u"a"_qs;
    QTest::newRow("very long number") << QByteArray("{\\rtf1 \\fs") + QByteArray(100000, '9') + " a}" << u"a"_qs;
    // \cell and \row outside any table add neither text nor breaks.
    QTest::newRow("\\cell outside a table") << QByteArray("{\\rtf1 a\\cell b\\row c}") << u"abc"_qs;
    QTest::newRow("huge colour and font indexes") << QByteArray("{\\rtf1\\f2147483647\\cf999999999\\highlight-7 a}") << u"a"_qs;
    // The explicit length of 11 keeps the NUL byte in the input, and the reader drops it.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << u"ab"_qs;
    QTest::newRow("picture never closed") << QByteArray("{\\rtf1 a{\\pict\\pngblip 0011") << u"a"_qs;
    QTest::newRow("font table never closed") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial") << QString();
}

void TestRtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
}

void TestRtfReader::deepNesting()
{
    // Groups nested far beyond the cap keep their text and breaks; they lose only their own
    // formatting, and a destination inside them stays hidden.
    constexpr int depth = 100000;
    // Every opening brace is matched by a closing one, so the input stays balanced at 100000
    // levels.
    const QByteArray rtf = "{\\rtf1 a" + QByteArray(depth, '{') + "\\b x\\par y\\~z{\\*\\oculto w}" + QByteArray(depth, '}')
                           + "b}";
    QTextDocument document;
    QVERIFY(rtf::read(rtf, document));
    // \par gives the newline and \~ the no-break space, while the hidden \* group's w is absent.
    QCOMPARE(text(document), QString(u"ax\ny\u00A0zb"_qs));
    QCOMPARE(charFormatAt(document, u"x"_qs).fontWeight(), int(QFont::Normal));
    // The text after the deep groups is back at the outer formatting.
    QCOMPARE(charFormatAt(document, u"b"_qs).fontWeight(), int(QFont::Normal));

    // Formatting set below the cap holds for the text of the flattened groups within it.
    const QByteArray bold = "{\\rtf1 {\\b " + QByteArray(1000, '{') + "\\i negrita" + QByteArray(1000, '}') + "} fin}";
    QTextDocument boldDocument;
    QVERIFY(rtf::read(bold, boldDocument));
    QCOMPARE(text(boldDocument), u"negrita fin"_qs);
    QCOMPARE(charFormatAt(boldDocument, u"negrita"_qs).fontWeight(), int(QFont::Bold));
    QCOMPARE(charFormatAt(boldDocument, u"fin"_qs).fontWeight(), int(QFont::Normal));

    // Moderately deep groups (real documents stay far below the cap) keep their text.
    const QByteArray moderate = "{\\rtf1 " + QByteArray(100, '{') + "x" + QByteArray(100, '}') + "}";
    QCOMPARE(readText(moderate), u"x"_qs);
}

void TestRtfReader::binaryGarbage()
{
    // A fixed seed makes every run produce the same inputs, so a failure can be reproduced.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 200; ++round) {
        QByteArray rtf = "{\\rtf1 ";
        const int length = int(random.bounded(2000));
        for (int i = 0; i < length; ++i) {
            // Biased towards the characters that drive the reader.
            static const char kSyntax[] = "{}\\'*0123456789abu -;";
            // About one byte in three comes from the syntax set, and the rest take any byte value.
            rtf += random.bounded(3) == 0 ? kSyntax[random.bounded(int(sizeof kSyntax) - 1)]
                                          : char(random.bounded(256));
        }
        QTextDocument document;
        QVERIFY(rtf::read(rtf, document));
        // Reading must succeed and yield no more characters than input bytes. The +2 leaves room
        // for characterCount, which also counts the document's final paragraph separator.
        QVERIFY(document.characterCount() <= rtf.size() + 2);
    }
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
