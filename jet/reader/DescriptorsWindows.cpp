#include "Descriptors.h"

#include <io.h>

namespace jet {

long writeSome(int fd, const char* data, std::size_t size)
{
    // The C runtime writes at most an unsigned int's worth at a time.
    constexpr std::size_t kMost = 1u << 30;
    return long(::_write(fd, data, unsigned(size < kMost ? size : kMost)));
}

}  // namespace jet
