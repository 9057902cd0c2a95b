#include "WireReader.h"

#include "WireFormat.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace jet {

namespace {

// A cell type on the wire is the engine's column type of the same value.
constexpr bool sameType(wire::CellType cell, ColumnType column)
{
    return int(cell) == int(column);
}
static_assert(sameType(wire::CellType::Text, ColumnType::Text) && sameType(wire::CellType::Integer, ColumnType::Integer)
              && sameType(wire::CellType::Real, ColumnType::Real) && sameType(wire::CellType::Bool, ColumnType::Bool)
              && sameType(wire::CellType::DateTime, ColumnType::DateTime)
              && wire::kCellTypeCount == int(wire::CellType::DateTime) + 1
              && wire::kCellTypeCount == int(ColumnType::DateTime) + 1);

constexpr std::uint32_t kMaxNameBytes = 4096;
constexpr std::uint32_t kMaxColumns = 4096;
constexpr std::uint64_t kMaxRows = std::uint64_t(std::numeric_limits<int>::max());

class Reader {
public:
    Reader(ByteSource& source, std::uint64_t byteLimit) : source_(source), budget_(byteLimit) {}

    template <class T>
    bool value(T& v) { return source_.read(reinterpret_cast<char*>(&v), sizeof v); }

    bool text(QString& out)
    {
        std::uint32_t size = 0;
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

    // The stream's first mark: a table's, a link's notice's, or neither.
    enum class Start { Table, Link, Nonsense };
    Start start()
    {
        char got[8];
        if (!source_.read(got, sizeof got))
            return Start::Nonsense;
        if (std::memcmp(got, wire::kMagic, sizeof got) == 0)
            return Start::Table;
        return std::memcmp(got, wire::kLinkMagic, sizeof got) == 0 ? Start::Link : Start::Nonsense;
    }

    // Sets bytes aside from the budget; false when the stream asks for more than it may have.
    bool spend(std::uint64_t bytes)
    {
        if (bytes > budget_)
            return false;
        budget_ -= bytes;
        return true;
    }

    // The header: the table's name and columns, no cells yet.
    bool header(QString& tableName, std::vector<Column>& columns, std::uint64_t& announcedRows)
    {
        std::uint32_t columnCount = 0;
        if (!text(tableName) || !value(columnCount) || !value(announcedRows))
            return false;
        if (columnCount == 0 || columnCount > kMaxColumns || announcedRows > kMaxRows)
            return false;
        columns.resize(columnCount);
        for (Column& column : columns) {
            std::uint8_t type = 0;
            if (!text(column.name) || !value(type) || type >= wire::kCellTypeCount)
                return false;
            column.type = ColumnType(type);
        }
        return true;
    }

    // One chunk of rows, appended to the columns once the whole of each column's part is checked.
    bool chunk(std::uint32_t rows, std::vector<Column>& columns)
    {
        if (rows > wire::kMaxChunkRows || columns.front().cells.size() + rows > kMaxRows)
            return false;
        // Offsets and null words of every column, before a byte of text.
        const std::uint64_t perColumn = (std::uint64_t(rows) + 1 + wire::nullWords(rows)) * sizeof(std::uint64_t);
        if (!spend(perColumn * columns.size()))
            return false;
        textBytes_.resize(columns.size());
        for (std::uint64_t& bytes : textBytes_)
            if (!value(bytes) || !spend(bytes))
                return false;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (!column(rows, textBytes_[i], columns[i].cells))
                return false;
        return true;
    }

    bool column(std::uint32_t rows, std::uint64_t textBytes, TextColumn& out)
    {
        offsets_.resize(std::size_t(rows) + 1);
        nulls_.resize(std::size_t(wire::nullWords(rows)));
        if (!source_.read(reinterpret_cast<char*>(offsets_.data()), offsets_.size() * sizeof(std::uint64_t))
            || !source_.read(reinterpret_cast<char*>(nulls_.data()), nulls_.size() * sizeof(std::uint64_t)))
            return false;
        if (offsets_.front() != 0 || offsets_.back() != textBytes)
            return false;
        for (std::size_t row = 0; row < rows; ++row) {
            if (offsets_[row + 1] < offsets_[row])
                return false;
            const bool isNull = (nulls_[row >> 6] >> (row & 63)) & 1u;
            if (isNull && offsets_[row + 1] != offsets_[row])
                return false;
        }
        text_.resize(std::size_t(textBytes));
        if (!source_.read(text_.data(), text_.size()))
            return false;
        out.appendCells(offsets_, nulls_, std::string_view(text_.data(), text_.size()));
        return true;
    }

    // Room for the whole table, from what its first chunk took per row and the rows the table
    // announces, paid from the budget (on top of the chunks, which pay as they come): the columns
    // then fill it without being copied as they grow. Room set aside and never filled costs
    // address space only.
    void reserve(std::vector<Column>& columns, std::uint64_t announcedRows)
    {
        const std::uint64_t rowsSoFar = columns.front().cells.size();
        if (rowsSoFar == 0 || announcedRows <= rowsSoFar)
            return;
        const std::uint64_t cellBytes = (announcedRows + 1 + wire::nullWords(announcedRows)) * sizeof(std::uint64_t);
        std::uint64_t wanted = cellBytes * columns.size();
        std::vector<std::uint64_t> textRoom;
        for (const Column& column : columns) {
            const double perRow = double(column.cells.arena().size()) / double(rowsSoFar);
            textRoom.push_back(std::uint64_t(perRow * double(announcedRows) * 1.25) + 4096);
            wanted += textRoom.back();
        }
        if (!spend(wanted))
            return;  // then the columns grow as the chunks come
        for (std::size_t i = 0; i < columns.size(); ++i)
            columns[i].cells.reserve(std::size_t(announcedRows), std::size_t(textRoom[i]));
    }

private:
    ByteSource& source_;
    std::uint64_t budget_;
    std::vector<std::uint64_t> textBytes_;
    std::vector<std::uint64_t> offsets_;
    std::vector<std::uint64_t> nulls_;
    std::vector<char> text_;
};

}  // namespace

std::shared_ptr<const Table> readWireTable(ByteSource& source, std::uint64_t byteLimit, ReadControl* progress,
                                           std::optional<LinkNotice>* link)
{
    Reader in(source, byteLimit);
    switch (in.start()) {
    case Reader::Start::Table:
        break;
    case Reader::Start::Link:
        if (LinkNotice notice; link && in.text(notice.database) && in.text(notice.foreignName))
            *link = std::move(notice);
        return nullptr;
    case Reader::Start::Nonsense:
        return nullptr;
    }
    QString tableName;
    std::vector<Column> columns;
    std::uint64_t announcedRows = 0;
    if (!in.header(tableName, columns, announcedRows))
        return nullptr;
    if (progress)
        progress->announce(announcedRows);

    std::uint64_t received = 0;
    for (std::uint32_t rows = 0;;) {
        if (!in.value(rows))
            return nullptr;
        if (rows == 0)
            break;
        if (!in.chunk(rows, columns))
            return nullptr;
        if (received == 0)
            in.reserve(columns, announcedRows);
        received += rows;
        if (progress)
            progress->rowsCame(rows);
    }
    // The end: as many rows as were sent, no fewer than the table's definition counts.
    std::uint64_t total = 0;
    if (!in.value(total) || total != received || total < announcedRows || !in.magic(wire::kEnd))
        return nullptr;
    return std::make_shared<const Table>(tableName, std::move(columns));
}

}  // namespace jet
