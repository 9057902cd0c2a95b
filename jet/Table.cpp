/*
 * Implements the column store and the data a table derives on first use. A TextColumn appends
 * cells into one text arena, with a running offsets array and a null bitmap of 64 rows per word,
 * and appendCells takes a whole decoded block at once. Table's constructor takes the row count
 * from its first column and lists its text columns. folded and searchText each build their column
 * once under std::call_once and then set a flag with a release store. memoryBytes reads that flag
 * with acquire, so it counts only what is already built and never triggers a build.
 */
#include "Table.h"

#include "Fold.h"

#include "HugePages.h"

#include <bit>
#include <charconv>

namespace jet {

void TextColumn::append(std::string_view utf8)
{
    const std::size_t row = size();
    // A new null word opens whenever the row reaches a multiple of 64, so row 64 starts the second
    // word. The cell's end offset is the arena size after its text.
    if ((row >> 6) >= nulls_.size())
        nulls_.push_back(0);
    arena_.append(utf8);
    offsets_.push_back(arena_.size());
}

void TextColumn::appendNull()
{
    const std::size_t row = size();
    // The offset repeats the previous end, so a null cell's text is empty; only its bit marks it
    // as null.
    if ((row >> 6) >= nulls_.size())
        nulls_.push_back(0);
    nulls_[row >> 6] |= std::uint64_t(1) << (row & 63);
    offsets_.push_back(arena_.size());
}

void TextColumn::appendCells(std::span<const std::uint64_t> offsets, std::span<const std::uint64_t> nullWords,
                             std::string_view text)
{
    const std::size_t first = size();
    const std::size_t cells = offsets.size() - 1;
    // Incoming offsets count from the start of text, and adding base rebases them onto this arena.
    // With base 10 and offsets {0,3,5}, the new ends are 13 and 15. Offset 0 is skipped because
    // the column already holds that boundary.
    const std::uint64_t base = arena_.size();
    arena_.append(text);
    for (std::size_t cell = 1; cell <= cells; ++cell)
        offsets_.push_back(base + offsets[cell]);
    // The new cells' bits start where the column ends, in general inside one of its words.
    nulls_.resize((first + cells + 63) / 64, 0);
    // Source bits count from 0 in nullWords, and each set bit is shifted by first to its row in
    // the column. With first 62, source bit 3 lands on row 65, which is bit 1 of word 1.
    for (std::size_t word = 0; word < nullWords.size() && word * 64 < cells; ++word) {
        std::uint64_t bits = nullWords[word];
        // The last source word may carry bits past the cells, so these are masked off. With 70
        // cells, only the low 6 bits of word 1 are kept.
        if (cells - word * 64 < 64)
            bits &= (std::uint64_t(1) << (cells - word * 64)) - 1;
        // Clearing the lowest set bit each turn means the loop visits only the null cells.
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t row = first + word * 64 + std::size_t(std::countr_zero(bits));
            nulls_[row >> 6] |= std::uint64_t(1) << (row & 63);
        }
    }
}

void TextColumn::reserve(std::size_t cells, std::size_t bytes)
{
    offsets_.reserve(cells + 1);
    nulls_.reserve(cells / 64 + 1);
    arena_.reserve(bytes);
    // The huge-page hint is given after the reservation, so it covers the reserved capacity.
    preferHugePages(offsets_.data(), offsets_.capacity() * sizeof(std::uint64_t));
    preferHugePages(arena_.data(), arena_.capacity());
}

std::size_t TextColumn::memoryBytes() const
{
    // Counts capacities rather than sizes, so reserved but unused space is included.
    return arena_.capacity() + offsets_.capacity() * sizeof(std::uint64_t)
         + nulls_.capacity() * sizeof(std::uint64_t);
}

Table::Table(QString name, std::vector<Column> columns)
    : name_(std::move(name)), columns_(std::move(columns)), derived_(std::make_unique<Derived[]>(columns_.size()))
{
    // The first column's cell count stands for every column; a table with no columns has no rows.
    rowCount_ = columns_.empty() ? 0 : int(columns_.front().cells.size());
    for (std::size_t col = 0; col < columns_.size(); ++col)
        if (columns_[col].type == ColumnType::Text)
            textColumns_.push_back(int(col));
}

int Table::columnIndex(QStringView name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name)
            return int(i);
    return -1;
}

int Table::findColumn(QStringView name) const
{
    // The exact name wins, so a match in another case is used only when no exact name exists.
    // Among such matches, the first column wins.
    const int exact = columnIndex(name);
    if (exact >= 0)
        return exact;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool isNumeric(ColumnType type)
{
    return type == ColumnType::Integer || type == ColumnType::Real || type == ColumnType::Bool;
}

bool isYes(std::string_view stored)
{
    // Empty text counts as no, like "0"; any other text, such as "1" or "-1", is yes.
    return stored != "0" && !stored.empty();
}

std::optional<double> numberOf(ColumnType type, std::string_view stored)
{
    if (type == ColumnType::Bool)
        return isYes(stored) ? -1.0 : 0.0;
    if (type != ColumnType::Integer && type != ColumnType::Real)
        return std::nullopt;
    double value = 0;
    // from_chars must consume the whole text: "12" gives 12, while "12a" or an empty cell give
    // none.
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (ec != std::errc() || end != stored.data() + stored.size())
        return std::nullopt;
    return value;
}

QVariant Table::value(int row, int col) const
{
    const TextColumn& cells = columns_[col].cells;
    // A null cell gives an invalid QVariant for every column type.
    if (cells.isNull(row))
        return {};
    const std::string_view text = cells.text(row);
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    switch (columns_[col].type) {
    case ColumnType::Integer: {
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        // An integer or real cell that does not parse falls back to its text.
        return ok ? QVariant(n) : QVariant(s);
    }
    case ColumnType::Real: {
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(s);
    }
    case ColumnType::Bool:
        // Uses the raw stored text, so the yes/no rule of isYes applies.
        return QVariant(isYes(text));
    case ColumnType::Text:
    case ColumnType::DateTime:
        break;
    }
    return s;
}

const TextColumn& Table::folded(int col) const
{
    Derived& derived = derived_[std::size_t(col)];
    // When several threads ask first at once, only one builds the column and the others wait for
    // it.
    std::call_once(derived.foldedOnce, [&] {
        const TextColumn& cells = columns_[std::size_t(col)].cells;
        auto out = std::make_unique<TextColumn>();
        // The source arena's size serves as the first capacity for the folded text.
        out->reserve(cells.size(), cells.arena().size());
        std::string buffer;
        for (std::size_t row = 0; row < cells.size(); ++row) {
            if (cells.isNull(row)) {
                out->appendNull();
                continue;
            }
            buffer.clear();
            foldForMatch(cells.text(row), buffer);
            out->append(buffer);
        }
        derived.folded = std::move(out);
        // The flag is set only after folded is assigned, so a reader that sees the flag through an
        // acquire load also sees the pointer.
        derived.foldedBuilt.store(true, std::memory_order_release);
    });
    return *derived.folded;
}

const TextColumn& Table::searchText() const
{
    std::call_once(searchTextOnce_, [&] {
        std::size_t bytes = 0;
        // Each text column's bytes plus one byte per row for its line break give the first
        // capacity.
        for (const int col : textColumns_)
            bytes += columns_[std::size_t(col)].cells.arena().size() + std::size_t(rowCount_);
        auto out = std::make_unique<TextColumn>();
        out->reserve(std::size_t(rowCount_), bytes);
        std::string row;
        for (std::size_t r = 0; r < std::size_t(rowCount_); ++r) {
            row.clear();
            for (const int col : textColumns_) {
                const TextColumn& cells = columns_[std::size_t(col)].cells;
                // A null cell adds no text and no line break, so a row whose text columns are all
                // null gives empty text.
                if (cells.isNull(r))
                    continue;
                foldForMatch(cells.text(r), row);
                row += '\n';
            }
            out->append(row);
        }
        searchText_ = std::move(out);
        searchTextBuilt_.store(true, std::memory_order_release);
    });
    return *searchText_;
}

std::size_t Table::memoryBytes() const
{
    std::size_t total = 0;
    for (const Column& c : columns_)
        total += c.cells.memoryBytes();
    for (std::size_t col = 0; col < columns_.size(); ++col)
        if (derived_[col].foldedBuilt.load(std::memory_order_acquire))
            total += derived_[col].folded->memoryBytes();
    if (searchTextBuilt_.load(std::memory_order_acquire))
        total += searchText_->memoryBytes();
    return total;
}

}  // namespace jet
