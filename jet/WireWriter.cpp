/*
 * Writes a wire::Table to a file descriptor in the layout of WireFormat.h, through a 64 KiB
 * buffer. Small pieces gather in the buffer, while a piece of buffer size or more first flushes
 * the buffer and then goes out directly, so the order of bytes is kept. After a failed write, ok_
 * stays false and every later write is skipped; the failure surfaces once, when finish returns.
 */
#include "WireFormat.h"

#include <cerrno>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#define write_fd(fd, data, size) ::_write(fd, data, unsigned(size))
#else
#include <unistd.h>
#define write_fd(fd, data, size) ::write(fd, data, size)
#endif

namespace jet::wire {

namespace {

class Writer {
public:
    explicit Writer(int fd) : fd_(fd) {}

    void raw(const void* data, std::size_t size)
    {
        // A 1 MiB arena flushes whatever is buffered and is written straight out, with no copy.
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
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;

    void flush()
    {
        direct(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    void direct(const char* data, std::size_t size)
    {
        while (ok_ && size > 0) {
            const auto n = write_fd(fd_, data, size);
            // A write interrupted by a signal is retried.
            if (n < 0 && errno == EINTR)
                continue;
            // An error or a zero-byte write ends the stream for good.
            if (n <= 0) {
                ok_ = false;
                break;
            }
            // A partial write advances past the bytes written and writes the rest.
            data += n;
            size -= std::size_t(n);
        }
    }

    int fd_;
    bool ok_ = true;
    std::string buffer_;
};

}  // namespace

bool write(int fd, const Table& table)
{
    Writer out(fd);
    out.raw(kMagic, sizeof kMagic);
    out.text(table.name);
    out.value(std::uint32_t(table.columns.size()));
    out.value(std::uint64_t(table.rowCount));
    // Every column's head goes before any column body, so the reader can charge its budget for all
    // text before reading any of it.
    for (const Column& column : table.columns) {
        out.text(column.name);
        out.value(std::uint8_t(column.type));
        out.value(std::uint64_t(column.arena.size()));
    }
    for (const Column& column : table.columns) {
        out.raw(column.offsets.data(), column.offsets.size() * sizeof(std::uint64_t));
        out.raw(column.nulls.data(), column.nulls.size() * sizeof(std::uint64_t));
        out.raw(column.arena.data(), column.arena.size());
    }
    out.raw(kEnd, sizeof kEnd);
    return out.finish();
}

}  // namespace jet::wire
