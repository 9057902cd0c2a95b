#include "Table.h"

#include "Fold.h"

namespace jet {

void TextColumn::append(std::string_view utf8)
{
    const std::size_t row = size();
    if ((row >> 6) >= nulls_.size())
        nulls_.push_back(0);
    arena_.append(utf8);
    offsets_.push_back(arena_.size());
}

void TextColumn::appendNull()
{
    const std::size_t row = size();
    if ((row >> 6) >= nulls_.size())
        nulls_.push_back(0);
    nulls_[row >> 6] |= std::uint64_t(1) << (row & 63);
    offsets_.push_back(arena_.size());
}

void TextColumn::reserve(std::size_t cells, std::size_t bytes)
{
    offsets_.reserve(cells + 1);
    nulls_.reserve(cells / 64 + 1);
    arena_.reserve(bytes);
}

std::size_t TextColumn::memoryBytes() const
{
    return arena_.capacity() + offsets_.capacity() * sizeof(std::uint64_t)
         + nulls_.capacity() * sizeof(std::uint64_t);
}

Table::Table(QString name, std::vector<Column> columns)
    : name_(std::move(name)), columns_(std::move(columns)), folded_(columns_.size())
{
    rowCount_ = columns_.empty() ? 0 : int(columns_.front().cells.size());
}

int Table::columnIndex(QStringView name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == name)
            return int(i);
    return -1;
}

QVariant Table::value(int row, int col) const
{
    const TextColumn& cells = columns_[col].cells;
    if (cells.isNull(row))
        return {};
    const std::string_view text = cells.text(row);
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    switch (columns_[col].type) {
    case ColumnType::Integer: {
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(s);
    }
    case ColumnType::Real: {
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(s);
    }
    case ColumnType::Bool:
        return QVariant(text != "0" && !text.empty());
    case ColumnType::Text:
    case ColumnType::DateTime:
        break;
    }
    return s;
}

const TextColumn& Table::folded(int col) const
{
    std::unique_ptr<TextColumn>& slot = folded_[col];
    if (!slot) {
        const TextColumn& cells = columns_[col].cells;
        auto out = std::make_unique<TextColumn>();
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
        slot = std::move(out);
    }
    return *slot;
}

std::size_t Table::memoryBytes() const
{
    std::size_t total = 0;
    for (const Column& c : columns_)
        total += c.cells.memoryBytes();
    for (const auto& f : folded_)
        if (f)
            total += f->memoryBytes();
    return total;
}

}  // namespace jet
