#include "HugePages.h"

namespace jet {

// Windows gives large pages only to a process holding a privilege, and only when allocated so.
void preferHugePages(const void*, std::size_t) {}

}  // namespace jet
