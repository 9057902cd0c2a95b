#pragma once
// The confinement of the reader process, velk-mdbread, against a file crafted to take libmdb
// over. The reader opens its file, takes from the system what decoding needs
// (MdbDecoder::loadSystemData), then confines itself for good before libmdb reads a byte of the
// file. VELK's side of it (the environment, the descriptors, the Windows job) is ReaderLaunch.h.
//
// Linux: the reader can read no other file, reach nothing and start nothing. No new privileges;
// a seccomp filter that lets through only memory management, writing the output pipe and
// standard error, the clock, exit, and the few calls the C library makes on those paths (abort()
// signalling the process itself); no file may be written, no process started, and the address
// space and processor time are bounded in proportion to the file.
// Windows: the reader can write nothing of the user's and start nothing. Every privilege is
// removed from its token and its integrity lowered to low; VELK holds it in a job object (one
// process, a memory bound, ended with VELK). A process cannot restrict its own token further:
// it may still read what the user may read.
//
// Whatever the confinement stops (a refused call, a limit reached, memory exhausted) ends the
// reader with the exit status ReaderExit::Damaged, never by a signal; a crash of the decoder
// itself stays a crash (on Windows, where abort() would end it as a missing file, an abort too
// ends it as damaged).
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VELK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELK_ADDRESS_SANITIZER 1
#endif
#endif

namespace jet::sandbox {

// What a reader of a file of fileBytes bytes may use. The streaming reader holds the file, one
// chunk of rows (a few megabytes) and libmdb's view of one table: beyond the program itself and
// the file, the 50,000-book catalogue (130 MiB) takes 13 MiB. Its memory grows with the file
// only through libmdb's catalogue and long values, which the file's own size bounds.
struct Bounds {
    std::uint64_t workingBytes;  // beyond the program (its libraries, its stack) and the file's bytes
    std::uint64_t processorSeconds;
};

inline Bounds boundsFor(std::uint64_t fileBytes)
{
    constexpr std::uint64_t MiB = 1 << 20;
    // A healthy file decodes at tens of megabytes a second (that catalogue's books: 0.2 s); ten
    // seconds and one more for every four megabytes leave a wide margin and end before VELK's
    // own wait for the reader does.
    return {64 * MiB + fileBytes, 10 + fileBytes / (4 * MiB)};
}

// Confines the calling process for good, for a file of fileBytes bytes: closes every descriptor
// but standard input, output and error, puts in place what ends the reader with
// ReaderExit::Damaged when the confinement stops it, then the confinement itself. False when the
// system refused a step: the reader must then read nothing.
bool confine(std::uint64_t fileBytes);

}  // namespace jet::sandbox
