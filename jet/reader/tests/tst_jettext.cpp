// Text and numbers as Access files store them, turned into the text the engine keeps.
#include "JetNumber.h"
#include "JetText.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <string>

using namespace jet;

// Registers std::string as a Qt metatype so it can be a QTest data column, which holds the raw
// bytes as read from a file.
Q_DECLARE_METATYPE(std::string)

namespace {

// Builds a byte string from ints, each cut to one char, so values such as 0xF1 can be written as
// numbers.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

// Decodes into a fresh string each time, so one row's output never carries into the next.
std::string jet4(const std::string& raw)
{
    std::string out;
    appendJet4Text(raw, out);
    return out;
}

}  // namespace

class TestJetText : public QObject {
    Q_OBJECT
private slots:
    // Rows without the leading FF FE are read as two-byte little-endian units. With FF FE in
    // front, each byte is one character, and a 00 byte switches between that and two-byte units.
    // The last rows show that incomplete units give nothing.
    void jet4Text_data()
    {
        QTest::addColumn<std::string>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain UTF-16") << bytes({'A', 0, 0xF1, 0, 'o', 0}) << QStringLiteral("Año");
        QTest::newRow("compressed") << bytes({0xFF, 0xFE, 'M', 0xE9, 'x', 'i', 'c', 'o'}) << QStringLiteral("Méxic" "o");
        // A 00 byte switches to UTF-16 (here Œ, U+0152) and another back to one byte a character.
        QTest::newRow("compressed with a UTF-16 run")
            << bytes({0xFF, 0xFE, 'a', 0, 0x52, 0x01, 0, 'b'}) << QStringLiteral("aŒb");
        // CR LF must pass through unchanged, because long text relies on its line breaks.
        QTest::newRow("CR LF kept") << bytes({0xFF, 0xFE, 'a', 13, 10, 'b'}) << QStringLiteral("a\r\nb");
        // D83D followed by DE00 is one pair for U+1F600, which comes out as the four UTF-8 bytes
        // F0 9F 98 80.
        QTest::newRow("surrogate pair")
            << bytes({0x3D, 0xD8, 0x00, 0xDE}) << QString::fromUtf8("\xF0\x9F\x98\x80");
        // A high surrogate followed by a unit that is not a low one becomes U+FFFD, and that next
        // unit, 'x', is still decoded.
        QTest::newRow("lone high surrogate") << bytes({0x3D, 0xD8, 'x', 0}) << QStringLiteral("\uFFFDx");
        QTest::newRow("lone low surrogate") << bytes({0x00, 0xDE}) << QStringLiteral("\uFFFD");
        // Three bytes hold one full unit and half of another; only the half is dropped.
        QTest::newRow("odd last byte dropped") << bytes({'a', 0, 'b'}) << QStringLiteral("a");
        // After the 00 switch only the single byte 'x' remains, half of a unit, so nothing is
        // produced.
        QTest::newRow("odd byte in a UTF-16 run") << bytes({0xFF, 0xFE, 0, 'x'}) << QString();
        QTest::newRow("marker only") << bytes({0xFF, 0xFE}) << QString();
        QTest::newRow("empty") << std::string() << QString();
    }
    // Compares as QString, so a failing row prints readable text instead of bytes.
    void jet4Text()
    {
        QFETCH(std::string, raw);
        QFETCH(QString, expected);
        const std::string utf8 = jet4(raw);
        QCOMPARE(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), expected);
    }

    // Bytes are read through the code page's table. Numbers it does not take, whether unknown,
    // multi-byte or DOS, fall back to 1252, as the 0x82 row shows: its 1252 meaning is U+201A. A
    // byte that 1252 leaves undefined becomes U+FFFD.
    void codePages_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<std::string>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1252") << 1252 << bytes({'M', 0xE9, 'x', 'i', 'c', 'o', ' ', 0x80}) << QStringLiteral("México €");
        QTest::newRow("1252 ß ä") << 1252 << bytes({'U', 'm', 's', 0xE4, 't', 'z', 'e', 0xDF}) << QStringLiteral("Umsätzeß");
        QTest::newRow("1251") << 1251 << bytes({0xC0, 0xE1}) << QStringLiteral("Аб");
        QTest::newRow("unknown falls back to 1252") << 4242 << bytes({0xF1}) << QStringLiteral("ñ");
        QTest::newRow("multi-byte falls back to 1252") << 932 << bytes({0xE9}) << QStringLiteral("é");
        QTest::newRow("a DOS code page falls back to 1252") << 437 << bytes({0x82}) << QStringLiteral("\u201A");
        QTest::newRow("1258") << 1258 << bytes({0xD2}) << QStringLiteral("\u0309");
        QTest::newRow("undefined byte") << 1252 << bytes({0x81}) << QStringLiteral("\uFFFD");
    }
    void codePages()
    {
        QFETCH(int, codePage);
        QFETCH(std::string, raw);
        QFETCH(QString, expected);
        // load picks the table and append decodes with it, so load must come first.
        CodePage table;
        table.load(codePage);
        std::string out;
        table.append(raw, out);
        QCOMPARE(QString::fromUtf8(out.data(), qsizetype(out.size())), expected);
    }

    // Currency arrives as a 64-bit count of ten-thousandths: 125000 gives 12.5, 30000 gives 3 and
    // -1 gives -0.0001, with trailing zeros dropped. The int64 minimum has no positive
    // counterpart, so its sign and digits must be produced without negating it. A float argument
    // must still print as 0.05.
    void numbers()
    {
        auto text = [](auto append) {
            std::string s;
            append(s);
            return QString::fromStdString(s);
        };
        QCOMPARE(text([](std::string& s) { appendInteger(-32768, s); }), QStringLiteral("-32768"));
        QCOMPARE(text([](std::string& s) { appendReal(0.1, s); }), QStringLiteral("0.1"));
        QCOMPARE(text([](std::string& s) { appendReal(0.05f, s); }), QStringLiteral("0.05"));
        QCOMPARE(text([](std::string& s) { appendReal(std::numeric_limits<double>::quiet_NaN(), s); }),
                 QStringLiteral("nan"));
        QCOMPARE(text([](std::string& s) { appendCurrency(125000, s); }), QStringLiteral("12.5"));
        QCOMPARE(text([](std::string& s) { appendCurrency(30000, s); }), QStringLiteral("3"));
        QCOMPARE(text([](std::string& s) { appendCurrency(-1, s); }), QStringLiteral("-0.0001"));
        QCOMPARE(text([](std::string& s) { appendCurrency(std::numeric_limits<std::int64_t>::min(), s); }),
                 QStringLiteral("-922337203685477.5808"));
    }

    // Days count from 1899-12-30, and the fraction is the time of day: .75 is 18:00. For -1.25 the
    // day is -1 (1899-12-29), and the .25 still counts forward to 06:00. 1.9999999999 rounds to
    // the second, reaching midnight of the next day. A value too large for a date is printed as a
    // number.
    void dates_data()
    {
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day zero") << 0.0 << QStringLiteral("1899-12-30 00:00:00");
        QTest::newRow("Northwind order") << 34654.0 << QStringLiteral("1994-11-16 00:00:00");
        QTest::newRow("time of day") << 36526.75 << QStringLiteral("2000-01-01 18:00:00");
        QTest::newRow("before day zero, time counts forward") << -1.25 << QStringLiteral("1899-12-29 06:00:00");
        QTest::newRow("rounds up to midnight") << 1.9999999999 << QStringLiteral("1900-01-01 00:00:00");
        QTest::newRow("leap day") << 40968.0 << QStringLiteral("2012-02-29 00:00:00");
        QTest::newRow("eighteenth century") << -46019.0 << QStringLiteral("1773-12-31 00:00:00");
        QTest::newRow("out of range as a number") << 1e12 << QStringLiteral("1e+12");
    }
    void dates()
    {
        QFETCH(double, days);
        QFETCH(QString, expected);
        std::string s;
        appendDateTime(days, s);
        QCOMPARE(QString::fromStdString(s), expected);
    }
};

// Only free functions are tested, so no application object is created.
QTEST_APPLESS_MAIN(TestJetText)
#include "tst_jettext.moc"
