#pragma once
// The link between the reading of a table (on a worker thread) and whoever waits for it: how far
// the reading has got, and a way to stop it. Any thread may call any member.
#include <atomic>
#include <cstdint>

namespace jet {

class ReadControl {
public:
    // Asks the reading to stop: the reader process is ended and the reading fails with
    // Fault::Cancelled, leaving whatever was read before as it was.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    // The rows the table's definition announces (0 until its columns have come) and those come so far.
    std::uint64_t announcedRows() const { return announcedRows_; }
    std::uint64_t rowsRead() const { return rowsRead_; }

    void announce(std::uint64_t rows) { announcedRows_ = rows; }
    void rowsCame(std::uint64_t rows) { rowsRead_ += rows; }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> announcedRows_{0};
    std::atomic<std::uint64_t> rowsRead_{0};
};

}  // namespace jet
