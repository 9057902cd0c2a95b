#include "RunningMark.h"

#include <QWinEventNotifier>

#include <windows.h>

#include <vector>

namespace app {

namespace {

// The namespaces a mark is made in: the session's, which an installer started by the same user
// sees, and the global one, which an installer of another session sees.
const wchar_t* const kNamespaces[] = {L"Local\\", L"Global\\"};

std::wstring named(const wchar_t* space, const QString& name)
{
    return std::wstring(space) + name.toStdWString();
}

}  // namespace

struct RunningMark::Handles {
    std::function<void()> closeRequested;
    std::vector<HANDLE> owned;  // closed as the mark ends; the system closes them if VELK is killed
    std::vector<std::unique_ptr<QWinEventNotifier>> closeRequests;

    // The request may come through both namespaces; VELK is asked once. The events stay set.
    void askToClose()
    {
        for (const auto& notifier : closeRequests)
            notifier->setEnabled(false);
        closeRequested();
    }

    ~Handles()
    {
        closeRequests.clear();
        for (HANDLE handle : owned)
            ::CloseHandle(handle);
    }
};

QString runningMutexName()
{
    return QStringLiteral(VELK_RUNNING_MARK);
}

QString closeRequestEventName()
{
    return QStringLiteral(VELK_RUNNING_MARK ".cerrar");
}

RunningMark::RunningMark(std::function<void()> closeRequested) : handles_(std::make_unique<Handles>())
{
    handles_->closeRequested = std::move(closeRequested);
    for (const wchar_t* space : kNamespaces) {
        // A mark another VELK made is shared: the mutex is never owned, only held open.
        if (HANDLE mutex = ::CreateMutexW(nullptr, FALSE, named(space, runningMutexName()).c_str()))
            handles_->owned.push_back(mutex);
        // Manual reset: one request reaches every VELK of the session, and one that starts while
        // the installer works closes at once.
        HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, named(space, closeRequestEventName()).c_str());
        if (!event)
            continue;
        handles_->owned.push_back(event);
        auto notifier = std::make_unique<QWinEventNotifier>(event);
        QObject::connect(notifier.get(), &QWinEventNotifier::activated, notifier.get(),
                         [handles = handles_.get()] { handles->askToClose(); });
        handles_->closeRequests.push_back(std::move(notifier));
    }
}

RunningMark::~RunningMark() = default;

}  // namespace app
