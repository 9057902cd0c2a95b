#pragma once
// The stream by which the reader process (velk-mdbread) hands one decoded table to VELK, in
// chunks of rows as it decodes them, so that neither side holds a second copy of the table and
// VELK's work overlaps the decoding. Every number is native-endian (both ends run on the same
// machine). Layout:
//
//   "VELKMDB2"
//   u32 name bytes, table name (UTF-8)
//   u32 column count, u64 rows the table's definition announces
//   per column: u32 name bytes, name (UTF-8), u8 cell type
//   chunks of rows, each:
//     u32 rows (at least 1)
//     per column: u64 text bytes
//     per column: u64 offsets[rows + 1] (from 0 to its text bytes), u64 null words[(rows + 63) / 64],
//                 text bytes
//   u32 0, u64 rows in all, "VELKEND2"
//
// The per-column parts have the layout of a TextColumn's storage; the receiving side checks them
// and appends them to its own TextColumns. A stream that stops anywhere before the end marker
// is not a table.
//
// A name that is not a table of the file but a link to a table of another database gets, instead
// of a table, a notice of where the link leads (and the reader ends with ReaderExit::LinkedTable):
//
//   "VELKLNK2"
//   u32 bytes, the other database's file (UTF-8; empty for an external source reached through ODBC)
//   u32 bytes, the table's name there (UTF-8)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jet::wire {

inline constexpr char kMagic[8] = {'V', 'E', 'L', 'K', 'M', 'D', 'B', '2'};
inline constexpr char kEnd[8] = {'V', 'E', 'L', 'K', 'E', 'N', 'D', '2'};
inline constexpr char kLinkMagic[8] = {'V', 'E', 'L', 'K', 'L', 'N', 'K', '2'};

// Each the jet::ColumnType of the same value (WireReader.cpp holds the two together).
enum class CellType : std::uint8_t { Text, Integer, Real, Bool, DateTime };
inline constexpr std::uint8_t kCellTypeCount = 5;

// The most rows one chunk may carry; the reader process sends far fewer.
inline constexpr std::uint32_t kMaxChunkRows = 1u << 20;

inline std::uint64_t nullWords(std::uint64_t rows) { return (rows + 63) / 64; }

// One column of the rows decoded since the last chunk, cell after cell.
struct Column {
    std::string name;
    CellType type = CellType::Text;
    std::string arena{};
    std::vector<std::uint64_t> offsets{0};
    std::vector<std::uint64_t> nulls{};

    std::uint64_t size() const { return offsets.size() - 1; }
    // Ends a cell whose text was appended to the arena.
    void endCell()
    {
        if ((size() & 63) == 0)
            nulls.push_back(0);
        offsets.push_back(arena.size());
    }
    void endNullCell()
    {
        const std::uint64_t row = size();
        endCell();
        nulls[row >> 6] |= std::uint64_t(1) << (row & 63);
    }
    // Forgets the cells, keeping the room they took for the next chunk.
    void clear()
    {
        arena.clear();
        offsets.resize(1);
        nulls.clear();
    }
};

// The columns of a table, holding the rows of one chunk at a time.
struct Table {
    std::string name;
    std::vector<Column> columns;

    std::uint64_t rows() const { return columns.empty() ? 0 : columns.front().size(); }
    std::uint64_t textBytes() const;
    void clearRows();
};

// Where a table's rows go as they are decoded, a chunk at a time. Each call is false when the
// rows are no longer wanted (the decoding stops).
class RowSink {
public:
    virtual ~RowSink() = default;
    // The table's name and columns, before any row.
    virtual bool begin(const Table& table, std::uint64_t announcedRows) = 0;
    // Takes the rows the columns hold and empties them.
    virtual bool takeRows(Table& table) = 0;
    virtual bool end(std::uint64_t totalRows) = 0;
};

// Writes the stream to a file descriptor; false once the other end has gone away.
class StreamWriter : public RowSink {
public:
    explicit StreamWriter(int fd);
    ~StreamWriter() override;
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    bool begin(const Table& table, std::uint64_t announcedRows) override;
    // One chunk of the rows held; nothing when there are none.
    bool takeRows(Table& table) override;
    bool end(std::uint64_t totalRows) override;
    // The notice of a linked table, in place of a table.
    bool linkNotice(const std::string& database, const std::string& foreignName);

private:
    class Buffer;
    std::unique_ptr<Buffer> out_;
};

}  // namespace jet::wire
