#include "RunningMark.h"

namespace app {

// Only Windows keeps a running program's files from being replaced: nothing to mark here.
struct RunningMark::Handles {};

QString runningMutexName()
{
    return QStringLiteral(VELK_RUNNING_MARK);
}

QString closeRequestEventName()
{
    return QStringLiteral(VELK_RUNNING_MARK ".cerrar");
}

RunningMark::RunningMark(std::function<void()>) {}

RunningMark::~RunningMark() = default;

}  // namespace app
