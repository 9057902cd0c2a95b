/*
 * Writes the wire stream to a descriptor through a Buffer. The Buffer gathers small items into one
 * write of up to 64 KiB and writes large ones straight from where they are. Once any write fails,
 * the Buffer stays failed and writes nothing more, so each StreamWriter method reports failure
 * through ok(). The order is begin, then takeRows for each chunk, then end, or linkNotice alone;
 * both end and linkNotice flush, so nothing stays held once the stream is complete.
 */
#include "WireFormat.h"

#include "Descriptors.h"

#include <cerrno>
#include <cstring>

namespace jet::wire {

std::uint64_t Table::textBytes() const
{
    std::uint64_t bytes = 0;
    for (const Column& column : columns)
        bytes += column.arena.size();
    return bytes;
}

void Table::clearRows()
{
    for (Column& column : columns)
        column.clear();
}

// Small items gathered into one write; large ones written straight from where they are.
class StreamWriter::Buffer {
public:
    explicit Buffer(int fd) : fd_(fd) {}

    void raw(const void* data, std::size_t size)
    {
        // Flushing first keeps the bytes in order ahead of the direct write.
        if (size >= kBufferSize) {
            flush();
            direct(static_cast<const char*>(data), size);
            return;
        }
        if (buffer_.size() + size > kBufferSize)
            flush();
        buffer_.append(static_cast<const char*>(data), size);
    }
    template <class T>
    void value(T v) { raw(&v, sizeof v); }
    void text(const std::string& s)
    {
        value(std::uint32_t(s.size()));
        raw(s.data(), s.size());
    }
    bool flush()
    {
        direct(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;

    void direct(const char* data, std::size_t size)
    {
        while (ok_ && size > 0) {
            const auto n = writeSome(fd_, data, size);
            // A write cut short by a signal is retried; a zero or failed write marks the stream
            // broken for good.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok_ = false;
                break;
            }
            data += n;
            size -= std::size_t(n);
        }
    }

    int fd_;
    bool ok_ = true;
    std::string buffer_;
};

StreamWriter::StreamWriter(int fd) : out_(std::make_unique<Buffer>(fd)) {}

StreamWriter::~StreamWriter() = default;

bool StreamWriter::begin(const Table& table, std::uint64_t announcedRows)
{
    out_->raw(kMagic, sizeof kMagic);
    out_->text(table.name);
    out_->value(std::uint32_t(table.columns.size()));
    out_->value(announcedRows);
    for (const Column& column : table.columns) {
        out_->text(column.name);
        out_->value(std::uint8_t(column.type));
    }
    return out_->ok();
}

bool StreamWriter::takeRows(Table& table)
{
    const std::uint64_t rows = table.rows();
    // A chunk of zero rows would read as the end marker, so none is sent.
    if (rows == 0)
        return out_->ok();
    out_->value(std::uint32_t(rows));
    for (const Column& column : table.columns)
        out_->value(std::uint64_t(column.arena.size()));
    for (const Column& column : table.columns) {
        out_->raw(column.offsets.data(), column.offsets.size() * sizeof(std::uint64_t));
        out_->raw(column.nulls.data(), column.nulls.size() * sizeof(std::uint64_t));
        out_->raw(column.arena.data(), column.arena.size());
    }
    // The columns keep their room for the next chunk.
    table.clearRows();
    return out_->ok();
}

bool StreamWriter::end(std::uint64_t totalRows)
{
    // A row count of zero marks the end, in place of a chunk.
    out_->value(std::uint32_t(0));
    out_->value(totalRows);
    out_->raw(kEnd, sizeof kEnd);
    return out_->flush();
}

bool StreamWriter::linkNotice(const std::string& database, const std::string& foreignName)
{
    out_->raw(kLinkMagic, sizeof kLinkMagic);
    out_->text(database);
    out_->text(foreignName);
    return out_->flush();
}

}  // namespace jet::wire
