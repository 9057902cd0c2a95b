#pragma once
// How the program's memory allocator behaves, set once at start-up for the whole process.
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace core {

// Printing a report or saving it as PDF takes and frees about a megabyte for every page. glibc
// gives freed memory at the top of its heap back to the system at once and takes it back, faulted
// in afresh, for the next page: a sixth of the time of a long report. Above a few megabytes it
// may keep it.
inline void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}

}  // namespace core
