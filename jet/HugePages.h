#pragma once
// Asks for the memory of a large column in huge pages where the system offers them on request
// (Linux: HugePagesPosix.cpp): filled as a table arrives, a column otherwise costs one page fault
// every 4 KiB, a large part of the time a cold load takes. A wish: nothing changes where the
// system says no, or has no such pages (Windows).
#include <cstddef>

namespace jet {

void preferHugePages(const void* data, std::size_t bytes);

}  // namespace jet
