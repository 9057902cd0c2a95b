// Stands in for velk-mdbread taken over by a crafted file: it confines itself as the reader does,
// then reaches for the network, as a decoder under a hostile file's control could. Its
// confinement must end it with the status that says the file is damaged; should the socket be
// made, it ends with the status of a missing table instead, which VELK tells in other words.
//
//   velk-hostile-reader <file> <table>
#include "ReaderExit.h"
#include "Sandbox.h"

#include <sys/stat.h>
#ifdef __linux__
#include <sys/socket.h>
#endif

int main(int argc, char** argv)
{
    struct stat info {};
    if (argc != 3 || ::stat(argv[1], &info) != 0)
        return jet::ReaderExit::Usage;
    if (!jet::sandbox::confine(std::uint64_t(info.st_size)))
        return jet::ReaderExit::Unconfined;
#ifdef __linux__
    (void)::socket(AF_INET, SOCK_STREAM, 0);
#endif
    return jet::ReaderExit::NoSuchTable;
}
