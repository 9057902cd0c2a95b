#pragma once
// The reader's low-level output and what it inherits, the same calls on both sides of the pipe:
// VELK marks its own descriptors to close when the reader's program starts (ReaderLaunch), and
// the reader closes any it still holds before it confines itself (Sandbox). Nothing here
// allocates: safe between fork and exec, and in a signal handler.
#include <cstddef>

namespace jet {

// Writes part of size bytes of data to the descriptor: the bytes written, or a negative number
// (errno says why).
long writeSome(int fd, const char* data, std::size_t size);

// POSIX only (the Windows reader inherits its standard handles alone, ReaderJob.h): every
// descriptor but standard input, output and error, closed now or, with onExec, marked to close
// when the process starts another program.
enum class Closing { Now, OnExec };
void closeDescriptorsBeyondStandard(Closing when);

}  // namespace jet
