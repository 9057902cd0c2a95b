// The system's code pages as the reader of Access files and the RTF reader both take them: whole
// texts, single bytes, what a code page leaves undefined, and code pages the system lacks.
#include "CodePageDecoder.h"

#include <QTest>

#include <optional>
#include <string>

using core::CodePageDecoder;

namespace {

// Turns a decoder's answer into text QTEST can compare. No answer shows as "(nada)", so a row
// expecting failure is told apart from one expecting an empty success.
QString shown(const std::optional<std::string>& utf8)
{
    return utf8 ? QString::fromUtf8(utf8->data(), qsizetype(utf8->size())) : QStringLiteral("(nada)");
}

}  // namespace

class CodePageDecoderTest : public QObject {
    Q_OBJECT
private slots:
    void decodesWholeTexts_data();
    void decodesWholeTexts();
    void decodesSingleBytes_data();
    void decodesSingleBytes();
    void unknownCodePageIsNotValid();
};

void CodePageDecoderTest::decodesWholeTexts_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cyrillic, 1251") << 1251 << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2") << u"Привет"_qs;
    QTest::newRow("Spanish, 1252") << 1252 << QByteArray("Ni\xF1o \x80") << u"Niño €"_qs;
    QTest::newRow("Japanese, 932 (two bytes a character)") << 932 << QByteArray("\x93\xFA\x96\x7B") << u"日本"_qs;
    QTest::newRow("UTF-8, 65001") << 65001 << QByteArray("a\xC3\xB1") << u"añ"_qs;
    // toUtf8 must give a byte the code page leaves undefined the C1 control of its value, written
    // as C2 followed by the byte, on both platforms.
    QTest::newRow("a byte 1251 leaves undefined keeps its C1 control") << 1251 << QByteArray("a\x98z")
                                                                         << QString::fromUtf8("a\xC2\x98z");
    // An empty input must give an empty string, not nothing; on Windows toUtf8 returns before
    // asking the system, which reports zero units for it.
    QTest::newRow("empty") << 1251 << QByteArray() << QString();
}

void CodePageDecoderTest::decodesWholeTexts()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    CodePageDecoder decoder(codePage);
    QVERIFY(decoder.isValid());
    // The view is built with the array's size, so the whole array is passed even where it holds a
    // zero byte.
    QTEST(shown(decoder.toUtf8({bytes.constData(), std::size_t(bytes.size())})), "text");
}

void CodePageDecoderTest::decodesSingleBytes_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("euro sign, 1252") << 1252 << 0x80 << u"€"_qs;
    // Unlike toUtf8, byteToUtf8 must give nothing for an undefined byte rather than its C1
    // control.
    QTest::newRow("a hole of 1252") << 1252 << 0x81 << u"(nada)"_qs;
    // iconv may hold back a letter a following mark could join; byteToUtf8 must still give it
    // through finish.
    QTest::newRow("alef, 1255 (a letter a point may follow)") << 1255 << 0xE0 << u"א"_qs;
    QTest::newRow("a with breve, 1258 (a letter an accent may follow)") << 1258 << 0xE3 << u"ă"_qs;
    QTest::newRow("thai ko kai, 874") << 874 << 0xA1 << u"ก"_qs;
    // A byte that only begins a character of two bytes must give nothing, not a replacement
    // character.
    QTest::newRow("the first byte of a Japanese character, 932") << 932 << 0x93 << u"(nada)"_qs;
}

void CodePageDecoderTest::decodesSingleBytes()
{
    QFETCH(int, codePage);
    QFETCH(int, byte);
    CodePageDecoder decoder(codePage);
    QVERIFY(decoder.isValid());
    QTEST(shown(decoder.byteToUtf8(static_cast<unsigned char>(byte))), "text");
}

void CodePageDecoderTest::unknownCodePageIsNotValid()
{
    // The system has no converter for this number, so every call must give nothing.
    CodePageDecoder decoder(12345);
    QVERIFY(!decoder.isValid());
    QCOMPARE(shown(decoder.toUtf8("abc")), QStringLiteral("(nada)"));
    QCOMPARE(shown(decoder.byteToUtf8('a')), QStringLiteral("(nada)"));
}

QTEST_GUILESS_MAIN(CodePageDecoderTest)
#include "tst_codepagedecoder.moc"
