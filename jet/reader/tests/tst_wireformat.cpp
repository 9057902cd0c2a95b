// The stream from the reader process: what one side writes, in chunks of any size, the other
// reads back whole; a stream cut anywhere (between chunks, inside one, before the end) or
// inconsistent or oversized is refused without a crash; and the decoder's chunks of a real table
// add up to the same table whatever their size, with long values read as libmdb reads them.
#include "MdbDecoder.h"
#include "AccessFile.h"
#include "ReaderExit.h"
#include "WireFormat.h"
#include "WireReader.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QTest>

#include <cstring>

using namespace jet;

namespace {

// Reads a byte array front to back for readWireTable. A read that asks for more than is left fails
// and consumes nothing, so a cut stream shows up as a failed read, never as partial data.
class BytesSource : public ByteSource {
public:
    explicit BytesSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    bool read(char* data, std::size_t size) override
    {
        // The difference is never negative because position_ only grows by sizes this check has
        // already let through.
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

// In chunks of 7 rows this gives 10 chunks, the count cutStreamsAreRefused_data checks. In chunks
// of 64 or 65 it gives two chunks, the second with 6 or 5 rows.
constexpr int kSampleRows = 70;  // more than one null word

// The header part of the sample: three named, typed columns and no rows yet.
wire::Table sampleColumns()
{
    wire::Table table;
    table.name = "Libros";
    table.columns = {wire::Column{"IdFicha", wire::CellType::Integer}, wire::Column{"Título", wire::CellType::Text},
                     wire::Column{"Firma", wire::CellType::Bool}};
    return table;
}

// Rows 7, 14, 21… get an empty but non-NULL title. The others carry a CRLF and non-ASCII bytes,
// which must come back unchanged.
std::string sampleTitle(int row)
{
    return row % 7 == 0 ? std::string() : "Título " + std::to_string(row) + "\r\nœ";
}

// Every cell goes into its column's arena as text, even integers and booleans, and endCell closes
// it. For example, row 4 gives "12", "Título 4\r\nœ" and "0", and row 5 gives "15", NULL and "1".
void appendSampleRow(wire::Table& table, int row)
{
    wire::Column& id = table.columns[0];
    id.arena += std::to_string(row * 3);
    id.endCell();
    wire::Column& title = table.columns[1];
    // NULL wins over sampleTitle, so rows 0 and 35 are NULL, not empty.
    if (row % 5 == 0) {
        title.endNullCell();
    } else {
        title.arena += sampleTitle(row);
        title.endCell();
    }
    wire::Column& signedBook = table.columns[2];
    signedBook.arena += row % 2 ? "1" : "0";
    signedBook.endCell();
}

// Bytes a chunk of these rows takes in the stream.
qsizetype chunkBytes(const wire::Table& table)
{
    // A row count of 4 bytes, one 8-byte text size per column, then 8 bytes for each offset and
    // each null word, plus the text. A chunk of 7 rows holds 8 offsets and one null word per
    // column.
    qsizetype bytes = 4 + 8 * qsizetype(table.columns.size());
    for (const wire::Column& c : table.columns)
        bytes += qsizetype((c.offsets.size() + c.nulls.size()) * 8 + c.arena.size());
    return bytes;
}

// The whole stream as written through a file, and where each of its parts starts.
struct Stream {
    // The whole stream, read back from the temporary file.
    QByteArray bytes;
    // The byte offset where each chunk's row count starts.
    QList<qsizetype> chunkStarts;
    // The offset of the end record. That record is a 4-byte zero row count, an 8-byte total and an
    // 8-byte marker, so the stream is endStart + 20 bytes long.
    qsizetype endStart = 0;
};

// The sample's rows sent in chunks of chunkRows, the last one shorter; rowsAnnounced as the
// header's count.
Stream sampleStream(int chunkRows, int rows = kSampleRows, int rowsAnnounced = -1)
{
    // StreamWriter writes to a file descriptor, so the stream goes through a real file. Any
    // failure returns an empty Stream.
    QTemporaryFile file;
    if (!file.open())
        return {};
    Stream stream;
    wire::Table table = sampleColumns();
    qsizetype at = 0;
    {
        wire::StreamWriter out(file.handle());
        // A negative rowsAnnounced announces exactly the rows sent.
        out.begin(table, std::uint64_t(rowsAnnounced < 0 ? rows : rowsAnnounced));
        // An 8-byte magic, a 4-byte name length, the 6 bytes of "Libros", a 4-byte column count
        // and an 8-byte row count. Each column then adds a 4-byte length, its UTF-8 name and a
        // type byte. "Título" takes 7 bytes, so the header here is 30 + 12 + 12 + 10 = 64.
        at = 8 + 4 + 6 + 4 + 8;
        for (const wire::Column& c : table.columns)
            at += 4 + qsizetype(c.name.size()) + 1;
        for (int row = 0; row < rows; ++row) {
            appendSampleRow(table, row);
            // A chunk goes out when it is full or at the last row. The loop relies on takeRows
            // leaving the table with no rows, so each chunk counts from zero again.
            if (int(table.rows()) == chunkRows || row == rows - 1) {
                stream.chunkStarts.append(at);
                // Measured before takeRows, which takes the rows out of the table.
                at += chunkBytes(table);
                out.takeRows(table);
            }
        }
        stream.endStart = at;
        if (!out.end(std::uint64_t(rows)))
            return {};
    }
    file.seek(0);
    stream.bytes = file.readAll();
    return stream;
}

// Returns null when the stream is refused. limit caps the bytes the reader accepts, 1 MiB by
// default.
std::shared_ptr<const Table> decoded(const QByteArray& bytes, std::uint64_t limit = 1 << 20)
{
    BytesSource source(bytes);
    return readWireTable(source, limit);
}

// The value's bytes as held in memory, in the machine's own byte order, used to overwrite fields
// of a stream.
QByteArray u64(std::uint64_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 8); }
QByteArray u32(std::uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }

// The first cell that differs between two tables, or an empty text when they hold the same.
QString firstDifference(const Table& a, const Table& b)
{
    // Compares shape first, then each column's name and type, then each cell's nullness and bytes.
    // The label it returns is what a failed QCOMPARE prints.
    if (a.name() != b.name() || a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return QStringLiteral("name, rows or columns");
    for (int col = 0; col < a.columnCount(); ++col) {
        if (a.columnName(col) != b.columnName(col) || a.columnType(col) != b.columnType(col))
            return QStringLiteral("column %1").arg(col);
        for (int row = 0; row < a.rowCount(); ++row)
            if (a.isNull(row, col) != b.isNull(row, col) || a.utf8(row, col) != b.utf8(row, col))
                return QStringLiteral("row %1, column %2").arg(row).arg(col);
    }
    return {};
}

// Counts the chunks on their way to the stream.
class CountedChunks : public wire::RowSink {
public:
    explicit CountedChunks(int fd) : out_(fd) {}
    // Every call passes straight through to the StreamWriter.
    bool begin(const wire::Table& table, std::uint64_t rows) override { return out_.begin(table, rows); }
    bool takeRows(wire::Table& table) override
    {
        // A takeRows with no rows does not count as a chunk.
        chunks += table.rows() > 0 ? 1 : 0;
        return out_.takeRows(table);
    }
    bool end(std::uint64_t rows) override { return out_.end(rows); }
    int chunks = 0;

private:
    wire::StreamWriter out_;
};

struct Decoded {
    std::shared_ptr<const Table> table;
    int chunks = 0;
};

// A table of an Access file decoded in chunks of these sizes and read back from the stream; its
// long values read in place from the file's bytes, or else through libmdb.
Decoded decodedInChunks(const QString& fixture, const QString& tableName, std::uint64_t rows, std::uint64_t textBytes,
                        bool inPlace = true)
{
    const QString path = QStringLiteral(VELK_TESTDATA "/") + fixture;
#ifdef _WIN32
    // NativePath is a wide string on Windows and the locally encoded bytes elsewhere.
    const NativePath native = path.toStdWString();
#else
    const NativePath native = QFile::encodeName(path).toStdString();
#endif
    AccessFile source;
    // Both opens must succeed; otherwise the result has a null table and 0 chunks.
    if (source.open(native) != ReaderExit::Ok || source.openHandle() != ReaderExit::Ok)
        return {};
    QTemporaryFile file;
    int chunks = 0;
    bool ok = file.open();
    if (ok) {
        MdbDecoder decoder(source.handle(), inPlace ? source.bytes() : nullptr, source.size());
        decoder.setChunkSize(rows, textBytes);
        CountedChunks out(file.handle());
        ok = decoder.decode(tableName.toStdString(), out) == DecodeStatus::Ok;
        chunks = out.chunks;
    }
    if (!ok)
        return {};
    file.seek(0);
    // The 1 GiB cap keeps real tables from being refused by decoded's 1 MiB default.
    return {decoded(file.readAll(), 1 << 30), chunks};
}

}  // namespace

class TestWireFormat : public QObject {
    Q_OBJECT
private slots:
    // Chunk sizes around the 64-row null word: 64 fills exactly one word, 65 spills one row into
    // the next, and 70 sends everything at once.
    void roundTrip_data()
    {
        QTest::addColumn<int>("chunkRows");
        QTest::newRow("one chunk") << kSampleRows;
        QTest::newRow("chunks of a null word") << 64;
        QTest::newRow("chunks of 7 rows") << 7;
        QTest::newRow("chunks of one row") << 1;
        QTest::newRow("a word and one row") << 65;
    }
    void roundTrip()
    {
        QFETCH(int, chunkRows);
        const Stream stream = sampleStream(chunkRows);
        // Rounds up. 70 rows give 10 chunks of 7, 2 of 64 or 65, and 70 of 1.
        QCOMPARE(stream.chunkStarts.size(), (kSampleRows + chunkRows - 1) / chunkRows);
        const auto table = decoded(stream.bytes);
        QVERIFY(table);
        QCOMPARE(table->name(), QStringLiteral("Libros"));
        QCOMPARE(table->rowCount(), kSampleRows);
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->columnName(1), QStringLiteral("Título"));
        QCOMPARE(table->columnType(0), ColumnType::Integer);
        QCOMPARE(table->columnType(2), ColumnType::Bool);
        for (int row = 0; row < kSampleRows; ++row) {
            // The integer text "row*3" comes back as a number; row 4 reads 12.
            QCOMPARE(table->value(row, 0).toLongLong(), row * 3);
            QCOMPARE(table->isNull(row, 1), row % 5 == 0);
            // A NULL cell reads as empty bytes, so only isNull tells row 35 (NULL) from row 7
            // (empty).
            QCOMPARE(std::string(table->utf8(row, 1)), row % 5 == 0 ? std::string() : sampleTitle(row));
            QCOMPARE(table->value(row, 2).toBool(), row % 2 == 1);
        }
    }

    void emptyTable()
    {
        const wire::Table sent = sampleColumns();
        QTemporaryFile file;
        QVERIFY(file.open());
        {
            wire::StreamWriter out(file.handle());
            // No chunk is written at all. The header alone must still give a table with its
            // columns.
            QVERIFY(out.begin(sent, 0));
            QVERIFY(out.end(0));
        }
        file.seek(0);
        const auto table = decoded(file.readAll());
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnName(1), QStringLiteral("Título"));
    }

    // A link's notice in a table's place: where the link leads, never a table; cut anywhere, it
    // says nothing.
    void linkNotice()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        {
            wire::StreamWriter out(file.handle());
            QVERIFY(out.linkNotice("C:\\Biblioteca\\Catálogo.mdb", "Libros"));
        }
        file.seek(0);
        const QByteArray whole = file.readAll();
        // Every prefix, from empty up to the whole, is tried. readWireTable never returns a table
        // here, and only the whole notice fills link.
        for (qsizetype length = 0; length <= whole.size(); ++length) {
            BytesSource source(whole.left(length));
            std::optional<LinkNotice> link;
            QVERIFY(!readWireTable(source, 1 << 20, nullptr, &link));
            QCOMPARE(link.has_value(), length == whole.size());
        }
        BytesSource source(whole);
        std::optional<LinkNotice> link;
        QVERIFY(!readWireTable(source, 1 << 20, nullptr, &link));
        QCOMPARE(link->database, QStringLiteral("C:\\Biblioteca\\Catálogo.mdb"));
        QCOMPARE(link->foreignName, QStringLiteral("Libros"));
    }

    void cutStreamsAreRefused_data()
    {
        QTest::addColumn<int>("cut");  // bytes kept
        const Stream s = sampleStream(7);
        // 70 rows in chunks of 7.
        QVERIFY(s.chunkStarts.size() == 10);
        // 11 bytes keep the magic and 3 of the name length's 4 bytes.
        QTest::newRow("inside the header") << 11;
        QTest::newRow("after the header") << int(s.chunkStarts[0]);
        QTest::newRow("after the first chunk's row count") << int(s.chunkStarts[0] + 4);
        // Past the row count and the three 8-byte text sizes, then 12 bytes: halfway through the
        // first column's second offset.
        QTest::newRow("inside the first chunk's offsets") << int(s.chunkStarts[0] + 4 + 3 * 8 + 12);
        QTest::newRow("inside the first chunk's text") << int(s.chunkStarts[1] - 3);
        QTest::newRow("between the first two chunks") << int(s.chunkStarts[1]);
        QTest::newRow("between two chunks in the middle") << int(s.chunkStarts[5]);
        QTest::newRow("inside a chunk in the middle") << int((s.chunkStarts[5] + s.chunkStarts[6]) / 2);
        QTest::newRow("after the last chunk") << int(s.endStart);
        // Only the 8-byte marker is missing.
        QTest::newRow("after the row count of the end") << int(s.endStart + 4 + 8);
        QTest::newRow("inside the end marker") << int(s.bytes.size() - 1);
    }
    void cutStreamsAreRefused()
    {
        QFETCH(int, cut);
        const QByteArray whole = sampleStream(7).bytes;
        QVERIFY(decoded(whole));
        // Each cut must be a proper prefix of a stream that decodes whole.
        QVERIFY(cut < whole.size());
        QVERIFY(!decoded(whole.left(cut)));
    }

    void everyCutIsRefused()
    {
        const QByteArray whole = sampleStream(7).bytes;
        QVERIFY(decoded(whole));
        // On failure, the length that was wrongly accepted is printed.
        for (qsizetype length = 0; length < whole.size(); ++length)
            QVERIFY2(!decoded(whole.left(length)), qPrintable(QString::number(length)));
    }

    void damagedStreams_data()
    {
        QTest::addColumn<int>("offset");  // from the start, or from the end when negative
        QTest::addColumn<QByteArray>("replacement");
        const Stream s = sampleStream(7);
        // Offset 18 is where the column count sits, after the magic, the name length and "Libros".
        const int header = 8 + 4 + 6;
        const int chunk = int(s.chunkStarts[0]);
        const int offsets = chunk + 4 + 3 * 8;  // of the first column
        QTest::newRow("magic") << 0 << QByteArray("VELKMDB1");
        QTest::newRow("no columns") << header << u32(0);
        QTest::newRow("billions of rows announced") << header + 4 << u64(std::uint64_t(1) << 40);
        QTest::newRow("more rows announced than sent") << header + 4 << u64(kSampleRows + 1);
        QTest::newRow("name longer than the stream") << 8 << u32(0xFFFFFFF0u);
        // 18 + 4 + 8 + 4 + 7 = 41 is IdFicha's type byte.
        QTest::newRow("unknown cell type") << header + 4 + 8 + 4 + 7 << QByteArray(1, char(9));
        QTest::newRow("a chunk too many rows") << chunk << u32(wire::kMaxChunkRows + 1);
        // The first chunk holds the data of 7 rows but now claims 8.
        QTest::newRow("a chunk of more rows than it holds") << chunk << u32(8);
        QTest::newRow("huge text") << chunk + 4 << u64(std::uint64_t(1) << 50);
        QTest::newRow("first offset not 0") << offsets << u64(1);
        // IdFicha's offsets in the first chunk are 0, 1, 2 ("0", "3"); the third becomes 0, below
        // the second.
        QTest::newRow("offsets going back") << offsets + 8 * 2 << u64(0);
        // The eighth and last offset of the 7-row chunk.
        QTest::newRow("last offset past the text") << offsets + 8 * 7 << u64(100000);
        QTest::newRow("a second chunk of more rows") << int(s.chunkStarts[1]) << u32(9);
        // The tenth chunk's row count becomes 0, so the end record seems to come one chunk early.
        QTest::newRow("end before the last chunk") << int(s.chunkStarts[9]) << u32(0);
        // The 8-byte total just before the 8-byte marker.
        QTest::newRow("total not the rows sent") << -(8 + 8) << u64(kSampleRows - 1);
        QTest::newRow("end marker") << -8 << QByteArray("VELKEND1");
    }
    void damagedStreams()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, replacement);
        QByteArray bytes = sampleStream(7).bytes;
        // A negative offset counts back from the end of the stream.
        bytes.replace(offset < 0 ? bytes.size() + offset : offset, replacement.size(), replacement);
        QVERIFY(!decoded(bytes));
    }

    void nullCellWithTextIsRefused()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        {
            wire::Table table = sampleColumns();
            wire::StreamWriter out(file.handle());
            out.begin(table, kSampleRows);
            for (int row = 0; row < kSampleRows; ++row)
                appendSampleRow(table, row);
            // Row 0 of Título is NULL; give it bytes anyway.
            wire::Column& title = table.columns[1];
            // Prepending "x" and shifting every offset after the first leaves offsets[0] at 0.
            // NULL row 0 now spans one byte while every other cell keeps its own text, so only the
            // NULL-with-text rule is broken.
            title.arena.insert(0, "x");
            for (std::size_t i = 1; i < title.offsets.size(); ++i)
                ++title.offsets[i];
            out.takeRows(table);
            QVERIFY(out.end(kSampleRows));
        }
        file.seek(0);
        QVERIFY(!decoded(file.readAll()));
    }

    void byteLimitIsKept()
    {
        const QByteArray bytes = sampleStream(7).bytes;
        // A cap of twice the stream's size passes. 1000 bytes do not, since the offsets alone take
        // 10 chunks × 3 columns × 8 offsets × 8 bytes = 1920.
        QVERIFY(decoded(bytes, std::uint64_t(bytes.size()) * 2));
        QVERIFY(!decoded(bytes, 1000));
    }

    void decoderChunksMakeTheSameTable_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("chunkRows");
        QTest::addColumn<int>("chunkText");
        for (const char* table : {"Libros", "Revistas"}) {
            QTest::addRow("sample %s, rows one by one", table) << "velk-sample.mdb" << table << 1 << (1 << 20);
            QTest::addRow("sample %s, 7 rows", table) << "velk-sample.mdb" << table << 7 << (1 << 20);
            // 4096 rows is more than these tables hold, so 2048 bytes of text is what splits them
            // into chunks.
            QTest::addRow("sample %s, 2 KiB of text", table) << "velk-sample.mdb" << table << 4096 << 2048;
        }
        QTest::newRow("nwind Orders, 100 rows") << "jet3-nwind.mdb" << "Orders" << 100 << (1 << 20);
        QTest::newRow("nwind Employees, 2 KiB of text") << "jet3-nwind.mdb" << "Employees" << 4096 << 2048;
    }
    void decoderChunksMakeTheSameTable()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, table);
        QFETCH(int, chunkRows);
        QFETCH(int, chunkText);
        // Caps so high that the whole table comes in one chunk, as checked below.
        const Decoded whole = decodedInChunks(fixture, table, 1u << 20, 1u << 30);
        const Decoded chunked = decodedInChunks(fixture, table, std::uint64_t(chunkRows), std::uint64_t(chunkText));
        QVERIFY(whole.table && chunked.table);
        QCOMPARE(whole.chunks, 1);
        // The chunked run must really split the table, or the comparison would show nothing about
        // chunking.
        QVERIFY2(chunked.chunks > 1, qPrintable(QString::number(chunked.chunks)));
        QCOMPARE(firstDifference(*chunked.table, *whole.table), QString());
    }

    // Long values (memo, OLE) read in place from the file's bytes are those libmdb reads.
    void longValuesReadInPlace_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("table");
        QTest::newRow("sample Libros") << "velk-sample.mdb" << "Libros";
        QTest::newRow("sample Revistas") << "velk-sample.mdb" << "Revistas";
        QTest::newRow("nwind Employees") << "jet3-nwind.mdb" << "Employees";
        QTest::newRow("nwind Categories") << "jet3-nwind.mdb" << "Categories";
    }
    void longValuesReadInPlace()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, table);
        // Same chunk sizes both times; only the way long values are read differs.
        const Decoded inPlace = decodedInChunks(fixture, table, 4096, 1 << 20, true);
        const Decoded throughLibmdb = decodedInChunks(fixture, table, 4096, 1 << 20, false);
        QVERIFY(inPlace.table && throughLibmdb.table);
        QCOMPARE(firstDifference(*inPlace.table, *throughLibmdb.table), QString());
    }
};

// No application object is created.
QTEST_APPLESS_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
