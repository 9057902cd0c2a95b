// The arguments in UTF-16, as Qt reads them from the system's command line (argv holds only what
// the ANSI code page can spell), without the options Qt took.
#include "CommandLine.h"

#include <QCoreApplication>

namespace app {

QStringList programArguments(int, char**)
{
    return QCoreApplication::arguments().mid(1);
}

}  // namespace app
