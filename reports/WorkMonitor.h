#pragma once
// How long work running on a thread of its own tells the waiting GUI thread how far it has got,
// and how the GUI thread tells it to stop. Every member may be called from either thread.
#include <QMutex>

namespace reports {

class WorkMonitor {
public:
    // Writing: the pages painted, the file itself is being written (a PDF's parts joined).
    enum class Stage { FindingPages, Painting, Writing };
    struct Progress {
        Stage stage = Stage::FindingPages;
        int done = 0;
        int total = 0;
    };

    void report(Stage stage, int done, int total)
    {
        const QMutexLocker lock(&mutex_);
        progress_ = {stage, done, total};
    }
    // One more page painted of `total`, by whichever thread painted it.
    void pagePainted(int total)
    {
        const QMutexLocker lock(&mutex_);
        progress_ = {Stage::Painting, progress_.stage == Stage::Painting ? progress_.done + 1 : 1, total};
    }
    Progress progress() const
    {
        const QMutexLocker lock(&mutex_);
        return progress_;
    }
    void cancel()
    {
        const QMutexLocker lock(&mutex_);
        cancelled_ = true;
    }
    bool cancelled() const
    {
        const QMutexLocker lock(&mutex_);
        return cancelled_;
    }

private:
    mutable QMutex mutex_;
    Progress progress_;
    bool cancelled_ = false;
};

}  // namespace reports
