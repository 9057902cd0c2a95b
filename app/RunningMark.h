#pragma once
// While VELK runs it can be seen from outside, so that its installer and uninstaller never replace
// or remove a program that is in use: on Windows a named mutex (in the session's namespace and in
// the global one, for an installer of another session), and a named event through which the
// installer asks every running VELK to close. Elsewhere a package manager replaces the files of a
// running program safely, and the mark does nothing.
#include <QString>

#include <functional>
#include <memory>

namespace app {

// The names an installer looks for (Windows): the mutex, and the event that asks VELK to close;
// each under "Local\" and "Global\".
QString runningMutexName();
QString closeRequestEventName();

class RunningMark {
public:
    // Marks this run for as long as the object lives; closeRequested runs on the GUI thread (its
    // event loop turning) when an installer asks VELK to close.
    explicit RunningMark(std::function<void()> closeRequested);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace app
