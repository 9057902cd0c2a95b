#pragma once
// The stream by which the reader process (velk-mdbread) hands one decoded table to VELK.
// Every number is native-endian (both ends run on the same machine). Layout:
//
//   "VELKMDB1"
//   u32 name bytes, table name (UTF-8)
//   u32 column count, u64 row count
//   per column: u32 name bytes, name (UTF-8), u8 cell type, u64 arena bytes
//   per column: u64 offsets[rows + 1], u64 null words[(rows + 63) / 64], arena bytes
//   "VELKEND1"
//
// The per-column parts have the layout of a TextColumn's storage; the receiving side checks them
// and appends each cell to its own TextColumn.
#include <cstdint>
#include <string>
#include <vector>

namespace jet::wire {

inline constexpr char kMagic[8] = {'V', 'E', 'L', 'K', 'M', 'D', 'B', '1'};
inline constexpr char kEnd[8] = {'V', 'E', 'L', 'K', 'E', 'N', 'D', '1'};

// Same order as jet::ColumnType.
enum class CellType : std::uint8_t { Text, Integer, Real, Bool, DateTime };
inline constexpr std::uint8_t kCellTypeCount = 5;

inline std::uint64_t nullWords(std::uint64_t rows) { return (rows + 63) / 64; }

// One column as the reader process builds it, cell after cell.
struct Column {
    std::string name;
    CellType type = CellType::Text;
    std::string arena;
    std::vector<std::uint64_t> offsets{0};
    std::vector<std::uint64_t> nulls;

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
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    std::uint64_t rowCount = 0;
};

// Writes the whole table to a file descriptor; false when the other end went away.
bool write(int fd, const Table& table);

}  // namespace jet::wire
