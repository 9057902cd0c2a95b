// velk-mdbread: decodes one table of an Access file and writes it to standard output in the
// wire format of WireFormat.h, a chunk of rows at a time as they are decoded. VELK runs it as a
// child process, so that a damaged file that makes libmdb crash or loop takes down only this
// process; and once the file is open the reader confines itself (Sandbox.h), so that a file
// crafted to take libmdb over can do nothing but write to the pipe. Its output must be a pipe:
// the confined reader may write no file.
//
//   velk-mdbread <file> <table>     the table, as the wire format
//   velk-mdbread --version          one line: the program and its version
//
// Exit status: see ReaderExit.h. Each system starts the program its own way (StartLinux.cpp,
// StartWindows.cpp) and hands the command line over here.
#include "Start.h"

#include "AccessFile.h"
#include "MdbDecoder.h"
#include "ReaderExit.h"
#include "Sandbox.h"
#include "WireFormat.h"

#include <cstdio>
#include <string>

namespace {

int run(const jet::NativePath& path, const std::string& tableName)
{
    jet::AccessFile file;
    if (const int opened = file.open(path); opened != jet::ReaderExit::Ok)
        return opened;
    jet::MdbDecoder::loadSystemData(file.bytes(), file.size());
    if (!jet::sandbox::confine(file.size()))
        return jet::ReaderExit::Unconfined;
    if (const int handled = file.openHandle(); handled != jet::ReaderExit::Ok)
        return handled;
    jet::MdbDecoder decoder(file.handle(), file.bytes(), file.size());
    jet::wire::StreamWriter out(fileno(stdout));
    switch (decoder.decode(tableName, out)) {
    case jet::DecodeStatus::Ok:
        return jet::ReaderExit::Ok;
    case jet::DecodeStatus::Stopped:
        return jet::ReaderExit::OutputClosed;
    case jet::DecodeStatus::NoSuchTable:
        return jet::ReaderExit::NoSuchTable;
    case jet::DecodeStatus::Damaged:
        break;
    }
    return jet::ReaderExit::Damaged;
}

}  // namespace

namespace jet {

int readerMain(const std::vector<std::string>& arguments, const NativePath& file)
{
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("velk-mdbread %s\n", VELK_VERSION);
        return ReaderExit::Ok;
    }
    if (arguments.size() == 2)
        return run(file, arguments[1]);
    std::fprintf(stderr, "uso: velk-mdbread <archivo> <tabla> | --version\n");
    return ReaderExit::Usage;
}

}  // namespace jet
