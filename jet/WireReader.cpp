/*
 * Parses the stream laid out in WireFormat.h from a ByteSource into a Table, returning null at the
 * first check that fails. After the header, the byte budget is charged for every column's offsets
 * and null words and for each column's declared text before any column body is read. A stream that
 * declares more than byteLimit is therefore refused up front. Each column's offsets and null words
 * are then read whole and checked, and its text passes through one reused piece buffer into a
 * TextColumn.
 */
#include "WireReader.h"

#include "WireFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace jet {

namespace {

constexpr std::uint32_t kMaxNameBytes = 4096;
constexpr std::uint32_t kMaxColumns = 4096;

struct ColumnHead {
    QString name;
    ColumnType type;
    std::uint64_t arenaBytes;
};

class Reader {
public:
    Reader(ByteSource& source, std::uint64_t byteLimit) : source_(source), budget_(byteLimit) {}

    template <class T>
    bool value(T& v) { return source_.read(reinterpret_cast<char*>(&v), sizeof v); }

    bool text(QString& out)
    {
        std::uint32_t size = 0;
        // The length is checked against the cap before reading, so it always fits the stack
        // buffer.
        if (!value(size) || size > kMaxNameBytes)
            return false;
        char buffer[kMaxNameBytes];
        if (!source_.read(buffer, size))
            return false;
        out = QString::fromUtf8(buffer, qsizetype(size));
        return true;
    }

    bool magic(const char (&expected)[8])
    {
        char got[8];
        return source_.read(got, sizeof got) && std::memcmp(got, expected, sizeof got) == 0;
    }

    // Sets bytes aside from the budget; false when the stream asks for more than it may have.
    bool spend(std::uint64_t bytes)
    {
        if (bytes > budget_)
            return false;
        budget_ -= bytes;
        return true;
    }

    bool column(std::uint64_t rows, std::uint64_t arenaBytes, TextColumn& out)
    {
        offsets_.resize(std::size_t(rows + 1));
        nulls_.resize(std::size_t(wire::nullWords(rows)));
        if (!source_.read(reinterpret_cast<char*>(offsets_.data()), offsets_.size() * sizeof(std::uint64_t))
            || !source_.read(reinterpret_cast<char*>(nulls_.data()), nulls_.size() * sizeof(std::uint64_t)))
            return false;
        // The offsets must start at 0 and end at the declared text size.
        if (offsets_.front() != 0 || offsets_.back() != arenaBytes)
            return false;
        // Offsets may not decrease, so every cell has a length of zero or more.
        for (std::size_t row = 0; row < rows; ++row)
            if (offsets_[row + 1] < offsets_[row])
                return false;
        out.reserve(std::size_t(rows), std::size_t(arenaBytes));
        // The text comes in large pieces, never past the column's end; a cell may span two.
        std::uint64_t pieceStart = 0, pieceEnd = 0;  // in the column's text
        for (std::size_t row = 0; row < rows; ++row) {
            const std::uint64_t begin = offsets_[row], end = offsets_[row + 1];
            if ((nulls_[row >> 6] >> (row & 63)) & 1u) {
                // A cell marked null must have empty text.
                if (begin != end)
                    return false;
                out.appendNull();
                continue;
            }
            // When a cell ends past the loaded piece, the piece's unread tail from begin moves to
            // the front and more is read: at least kPiece, never past the column's text. With a 3
            // MiB column, pieceEnd at 1048576 and a cell [1048570,1048580), kept is 6 and more is
            // 1048570, which gives pieceEnd 2097146.
            if (end > pieceEnd) {
                const std::size_t kept = std::size_t(pieceEnd - begin);
                if (kept > 0)
                    std::memmove(piece_.data(), piece_.data() + (begin - pieceStart), kept);
                const std::uint64_t wanted = std::max<std::uint64_t>(end - begin, kPiece);
                const std::size_t more = std::size_t(std::min(wanted, arenaBytes - begin) - kept);
                if (piece_.size() < kept + more)
                    piece_.resize(kept + more);
                if (!source_.read(piece_.data() + kept, more))
                    return false;
                pieceStart = begin;
                pieceEnd = begin + kept + more;
            }
            out.append(std::string_view(piece_.data() + (begin - pieceStart), std::size_t(end - begin)));
        }
        return pieceEnd == arenaBytes;  // the offsets cover the text end to end
    }

private:
    ByteSource& source_;
    std::uint64_t budget_;
    std::vector<std::uint64_t> offsets_;
    std::vector<std::uint64_t> nulls_;
    static constexpr std::uint64_t kPiece = 1 << 20;
    std::vector<char> piece_;
};

}  // namespace

std::shared_ptr<const Table> readWireTable(ByteSource& source, std::uint64_t byteLimit)
{
    Reader in(source, byteLimit);
    QString tableName;
    std::uint32_t columnCount = 0;
    std::uint64_t rows = 0;
    if (!in.magic(wire::kMagic) || !in.text(tableName) || !in.value(columnCount) || !in.value(rows))
        return nullptr;
    // Rows are capped at the int maximum because Table counts rows as int.
    if (columnCount == 0 || columnCount > kMaxColumns || rows > std::uint64_t(std::numeric_limits<int>::max()))
        return nullptr;
    // Offsets and null words of every column, before a byte of text.
    if (!in.spend(std::uint64_t(columnCount) * (rows + 1 + wire::nullWords(rows)) * sizeof(std::uint64_t)))
        return nullptr;

    std::vector<ColumnHead> heads(columnCount);
    for (ColumnHead& head : heads) {
        std::uint8_t type = 0;
        if (!in.text(head.name) || !in.value(type) || !in.value(head.arenaBytes))
            return nullptr;
        // The type byte is checked against the count of cell types before it is cast to
        // ColumnType.
        if (type >= wire::kCellTypeCount || !in.spend(head.arenaBytes))
            return nullptr;
        head.type = ColumnType(type);
    }

    std::vector<Column> columns(columnCount);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        columns[i].name = heads[i].name;
        columns[i].type = heads[i].type;
        if (!in.column(rows, heads[i].arenaBytes, columns[i].cells))
            return nullptr;
    }
    // The end marker must follow the last column's text exactly.
    if (!in.magic(wire::kEnd))
        return nullptr;
    return std::make_shared<const Table>(tableName, std::move(columns));
}

}  // namespace jet
