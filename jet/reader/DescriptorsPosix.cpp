#include "Descriptors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace jet {

long writeSome(int fd, const char* data, std::size_t size)
{
    return long(::write(fd, data, size));
}

void closeDescriptorsBeyondStandard(Closing when)
{
    if (::close_range(3, ~0u, when == Closing::OnExec ? CLOSE_RANGE_CLOEXEC : 0) == 0)
        return;
    // Without close_range (an older kernel), one descriptor after the other up to the limit.
    rlimit open {};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &open) == 0 && open.rlim_cur != RLIM_INFINITY ? open.rlim_cur : 65536;
    for (rlim_t fd = 3; fd < last && fd < 65536; ++fd) {
        if (when == Closing::OnExec)
            ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        else
            ::close(int(fd));
    }
}

}  // namespace jet
