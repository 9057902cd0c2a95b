// The stream from the reader process: what one side writes the other reads back whole, and a
// stream that is cut, inconsistent or oversized is refused without a crash.
#include "WireFormat.h"
#include "WireReader.h"

#include <QTest>

#include <cstring>
#include <unistd.h>

using namespace jet;

namespace {

// Serves a byte array to the wire reader; a read asking for more than remains fails and leaves the
// position where it was, which is how a cut stream reaches the reader.
class BytesSource : public ByteSource {
public:
    explicit BytesSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool read(char* data, std::size_t size) override
    {
        if (size > std::size_t(bytes_.size() - position_))
            return false;
        std::memcpy(data, bytes_.constData() + position_, size);
        position_ += qsizetype(size);
        return true;
    }

private:
    QByteArray bytes_;
    qsizetype position_ = 0;
};

// Seventy rows: IdFicha holds row × 3 as text, Título is NULL on every fifth row and an empty
// string on other multiples of 7 (7, 14, 21, 28, 42…), otherwise text with a CRLF and a non-ASCII
// letter; Firma is "1" on odd rows.
wire::Table sampleTable()
{
    wire::Table table;
    table.name = "Libros";
    wire::Column id{"IdFicha", wire::CellType::Integer};
    wire::Column title{"Título", wire::CellType::Text};
    wire::Column signedBook{"Firma", wire::CellType::Bool};
    for (int row = 0; row < 70; ++row) {  // more than one null word
        id.arena += std::to_string(row * 3);
        id.endCell();
        if (row % 5 == 0) {
            title.endNullCell();
        } else {
            title.arena += row % 7 == 0 ? std::string() : "Título " + std::to_string(row) + "\r\nœ";
            title.endCell();
        }
        signedBook.arena += row % 2 ? "1" : "0";
        signedBook.endCell();
    }
    table.columns = {id, title, signedBook};
    table.rowCount = 70;
    return table;
}

// wire::write takes a file descriptor, so the stream goes through a pipe; the read loop ends at
// end of file only because the write end is closed first, and an empty array is returned when
// writing failed.
QByteArray encoded(const wire::Table& table)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    QByteArray bytes;
    // The sample is far smaller than a pipe's buffer.
    const bool written = wire::write(fds[1], table);
    ::close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fds[0]);
    return written ? bytes : QByteArray();
}

// A null result means the stream was refused; the default limit of 1 << 20 is 1 MiB.
std::shared_ptr<const Table> decoded(const QByteArray& bytes, std::uint64_t limit = 1 << 20)
{
    BytesSource source(bytes);
    return readWireTable(source, limit);
}

// Byte offsets in the sample's stream.
constexpr int kHeaderEnd = 8 + 4 + 6 + 4 + 8;  // magic, name, column count, row count
// Where the first column's data begins: each column header is a 4-byte name length, the name's
// UTF-8 bytes, a type byte and an 8-byte text size. For the sample, 30 + (4+7+1+8) + (4+7+1+8) +
// (4+5+1+8) = 88, since "Título" takes 7 bytes.
int firstColumnData(const wire::Table& table)
{
    int at = kHeaderEnd;
    for (const wire::Column& c : table.columns)
        at += 4 + int(c.name.size()) + 1 + 8;
    return at;
}

}  // namespace

class TestWireFormat : public QObject {
    Q_OBJECT
private slots:
    void roundTrip()
    {
        const wire::Table sent = sampleTable();
        const auto table = decoded(encoded(sent));
        QVERIFY(table);
        QCOMPARE(table->name(), QStringLiteral("Libros"));
        QCOMPARE(table->rowCount(), 70);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->columnName(1), QStringLiteral("Título"));
        QCOMPARE(table->columnType(0), ColumnType::Integer);
        QCOMPARE(table->columnType(2), ColumnType::Bool);
        for (int row = 0; row < 70; ++row) {
            QCOMPARE(table->value(row, 0).toLongLong(), row * 3);
            QCOMPARE(table->isNull(row, 1), row % 5 == 0);
            // Row 35 is both a multiple of 5 and of 7; NULL wins, and its text reads back empty.
            const std::string expected = row % 5 == 0 || row % 7 == 0 ? std::string()
                                                                      : "Título " + std::to_string(row) + "\r\nœ";
            QCOMPARE(std::string(table->utf8(row, 1)), expected);
            QCOMPARE(table->value(row, 2).toBool(), row % 2 == 1);
        }
    }

    void emptyTable()
    {
        wire::Table sent;
        sent.name = "Siglas";
        sent.columns = {wire::Column{"Sigla"}, wire::Column{"Nombre largo"}};
        const auto table = decoded(encoded(sent));
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnName(1), QStringLiteral("Nombre largo"));
    }

    // Prefixes of every seventh length from 0, plus the stream missing only its last byte, so a
    // cut inside the end marker is caught too.
    void cutStreamsAreRefused()
    {
        const QByteArray whole = encoded(sampleTable());
        QVERIFY(decoded(whole));
        for (qsizetype length = 0; length < whole.size(); length += 7)
            QVERIFY2(!decoded(whole.left(length)), qPrintable(QString::number(length)));
        QVERIFY(!decoded(whole.chopped(1)));
    }

    // Offsets: 8 is the name's length, 18 the column count, 22 the row count; kHeaderEnd + 4 + 7
    // is IdFicha's type byte and one past it its text size; data + 16 is the third offset and data
    // + 560 the 71st, the last of the first column.
    void damagedStreams_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("replacement");
        const wire::Table t = sampleTable();
        const int data = firstColumnData(t);
        // Values are copied in the machine's own byte order, which the replacements assume the
        // stream uses.
        const auto u64 = [](std::uint64_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); };
        const auto u32 = [](std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        QTest::newRow("magic") << 0 << QByteArray("VELKMDB2");
        QTest::newRow("no columns") << 8 + 4 + 6 << u32(0);
        QTest::newRow("billions of rows") << 8 + 4 + 6 + 4 << u64(std::uint64_t(1) << 40);
        QTest::newRow("more rows than sent") << 8 + 4 + 6 + 4 << u64(71);
        QTest::newRow("name longer than the stream") << 8 << u32(0xFFFFFFF0u);
        QTest::newRow("unknown cell type") << kHeaderEnd + 4 + 7 << QByteArray(1, char(9));
        QTest::newRow("huge text") << kHeaderEnd + 4 + 7 + 1 << u64(std::uint64_t(1) << 50);
        QTest::newRow("first offset not 0") << data << u64(1);
        QTest::newRow("offsets going back") << data + 8 * 2 << u64(0);
        QTest::newRow("last offset past the text") << data + 8 * 70 << u64(100000);
        QTest::newRow("end marker") << encoded(t).size() - 8 << QByteArray("VELKEND2");
    }
    void damagedStreams()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, replacement);
        QByteArray bytes = encoded(sampleTable());
        bytes.replace(offset, replacement.size(), replacement);
        QVERIFY(!decoded(bytes));
    }

    // Shifting every offset but the first by one keeps every other cell's text and gives only the
    // NULL row 0 a one-byte span.
    void nullCellWithTextIsRefused()
    {
        wire::Table t = sampleTable();
        // Row 0 of Título is NULL; give it bytes anyway.
        t.columns[1].arena.insert(0, "x");
        for (std::size_t i = 1; i < t.columns[1].offsets.size(); ++i)
            ++t.columns[1].offsets[i];
        QVERIFY(!decoded(encoded(t)));
    }

    // Twice the stream's size passes; 1000 bytes is less than the sample's stream, so it is
    // refused.
    void byteLimitIsKept()
    {
        const QByteArray bytes = encoded(sampleTable());
        QVERIFY(decoded(bytes, std::uint64_t(bytes.size()) * 2));
        QVERIFY(!decoded(bytes, 1000));
    }
};

QTEST_APPLESS_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
