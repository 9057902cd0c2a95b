#pragma once
// Writes passed on to a file while long work paints into it: once one fails (a full disk, a folder
// gone) it says so and the work stops, instead of painting on into nothing. Once the work is
// cancelled, it writes no more.
#include "WorkMonitor.h"

#include <QIODevice>

#include <atomic>

namespace reports {

class WatchedOutput : public QIODevice {
public:
    WatchedOutput(QIODevice& file, WorkMonitor& monitor) : file_(file), monitor_(monitor) { open(QIODevice::WriteOnly); }

    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failed_ || monitor_.cancelled())
            return -1;
        if (file_.write(data, size) != size) {
            failed_ = true;
            monitor_.cancel();
            return -1;
        }
        return size;
    }

private:
    QIODevice& file_;
    WorkMonitor& monitor_;
    std::atomic<bool> failed_{false};
};

}  // namespace reports
