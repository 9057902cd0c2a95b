// The arguments in the system's bytes, each made a name Qt can use (FolderLinks.h).
#include "CommandLine.h"

#include "FolderLinks.h"

namespace app {

QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(usableName(argv[i]));
    return arguments;
}

}  // namespace app
