// The reader's start on Linux: the command line as it comes, in the system's bytes.
#include "Start.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a failed write
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a reader stuck in a damaged file dies with VELK
    ::fcntl(fileno(stdout), F_SETPIPE_SZ, 1 << 20);  // fewer, larger hand-overs; best effort
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return jet::readerMain(arguments, arguments);
}
