#pragma once
// VELK's side of the reader's confinement (the reader's own side is Sandbox.h): the reader
// process starts with only the environment it needs and none of VELK's descriptors or handles
// but its standard ones. On Windows it starts suspended, is placed in a job object that holds it
// to one process and a memory bound and ends it when VELK ends, and only then runs. What each
// system does is in ReaderLaunchPosix.cpp and ReaderLaunchWindows.cpp.
#include <QProcess>
#include <QProcessEnvironment>

#include <initializer_list>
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
    struct System;
    std::unique_ptr<System> system_;
};

// The reader's whole environment: the C locale, and the variables of VELK's own environment
// named (what the system needs to start a program there, as where its libraries are).
QProcessEnvironment readerEnvironment(std::initializer_list<const char*> passedOn);

}  // namespace jet
