#pragma once
// VELK's side of the reader's confinement (the reader's own side is Sandbox.h): the reader
// process starts with only the environment it needs and none of VELK's descriptors or handles
// but its standard ones. On Windows it starts suspended, is placed in a job object that holds it
// to one process and a memory bound and ends it when VELK ends, and only then runs.
#include <QProcess>

#include <memory>

namespace jet {

class ReaderLaunch {
public:
    // Prepares process, before its start, to run the reader of a file of fileBytes bytes.
    ReaderLaunch(QProcess& process, qint64 fileBytes);
    ~ReaderLaunch();  // a reader still running when its launch ends is ended with it (Windows)
    ReaderLaunch(const ReaderLaunch&) = delete;
    ReaderLaunch& operator=(const ReaderLaunch&) = delete;

    // Once the process has started: false when it could not be confined, and then it is killed.
    bool confine();

private:
    [[maybe_unused]] QProcess& process_;  // the reader on Linux bounds itself: Windows only
    [[maybe_unused]] qint64 fileBytes_;
#ifdef Q_OS_WIN
    struct Job;
    std::unique_ptr<Job> job_;
#endif
};

}  // namespace jet
