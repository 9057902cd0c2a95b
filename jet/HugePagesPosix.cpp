/*
 * Advises Linux through madvise to back a large buffer with huge pages, over just the whole system
 * pages inside it.
 */
#include "HugePages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace jet {

void preferHugePages(const void* data, std::size_t bytes)
{
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    if (bytes < 2 * kHugePage)
        return;
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    // begin rounds up and end rounds down to the system page, because madvise needs an aligned
    // start.
    const std::uintptr_t begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (std::uintptr_t(data) + bytes) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // failure is harmless
}

}  // namespace jet
