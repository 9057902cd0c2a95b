// velk-mdbread: decodes one table of an Access file and writes it to standard output in the
// wire format of WireFormat.h, a chunk of rows at a time as they are decoded. VELK runs it as a
// child process, so that a damaged file that makes libmdb crash or loop takes down only this
// process; and once the file is open the reader confines itself (Sandbox.h), so that a file
// crafted to take libmdb over can do nothing but write to the pipe. Its output must be a pipe:
// the confined reader may write no file.
//
//   velk-mdbread [--password-stdin] <file> <table>     the table, as the wire format
//   velk-mdbread --version                            one line: the program and its version
//
// --password-stdin: the file's password comes on standard input (UTF-8, up to its end), read
// before the reader is confined, never on the command line. A file protected with a password is
// refused (ReaderExit::PasswordNeeded) without one; one encrypted by Access 2007 or later is
// deciphered whole into the reader's memory (OfficeEncryption.h) once it is confined.
//
// Exit status: see ReaderExit.h. Each system starts the program its own way (StartLinux.cpp,
// StartWindows.cpp) and hands the command line over here.
#include "Start.h"

#include "AccessFile.h"
#include "Crypto.h"
#include "FileHeader.h"
#include "MdbDecoder.h"
#include "OfficeEncryption.h"
#include "ReaderExit.h"
#include "Sandbox.h"
#include "WireFormat.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The password, whole, from standard input; false when it is longer than any password can be.
bool readPassword(std::string& password)
{
    constexpr std::size_t kMostBytes = 4096;
    std::setvbuf(stdin, nullptr, _IONBF, 0);  // no copy of it in the C library's buffer
    char buffer[256];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        password.append(buffer, got);
        jet::crypto::wipe(buffer, sizeof buffer);
        if (password.size() > kMostBytes)
            return false;
        if (got < sizeof buffer)
            return !std::ferror(stdin);
    }
}

// The file's protection, checked against the password given: ReaderExit::Ok when the file may be
// read (deciphered into the file's place in memory, when it is encrypted). A database password is
// checked once the file shows itself an Access file (checkDatabasePassword()).
int unlock(jet::AccessFile& file, const std::optional<jet::FileHeader>& header, const std::optional<std::string>& password)
{
    if (!header)
        return jet::ReaderExit::Ok;  // libmdb tells what it is not
    if (header->format == jet::FileHeader::Format::NewerAccess)
        return jet::ReaderExit::NewerFormat;
    if (!header->encrypted)
        return jet::ReaderExit::Ok;
    if (!password)
        return jet::ReaderExit::PasswordNeeded;
    std::unique_ptr<jet::OfficeEncryption> encryption;
    switch (jet::OfficeEncryption::open(header->encryptionInfo, header->encodingKey, *password, encryption)) {
    case jet::OfficeEncryption::Opened::WrongPassword:
        return jet::ReaderExit::WrongPassword;
    case jet::OfficeEncryption::Opened::Unsupported:
        return jet::ReaderExit::UnknownEncryption;
    case jet::OfficeEncryption::Opened::Ok:
        break;
    }
    return file.decipher(*encryption, header->version) ? jet::ReaderExit::Ok : jet::ReaderExit::Damaged;
}

// The database password of Jet 3 and Jet 4, which Access asks for though the pages are not
// encrypted with it. Looked at only in a file whose catalogue reads: in any other, what the header
// holds there says nothing.
int checkDatabasePassword(const std::optional<jet::FileHeader>& header, const jet::MdbDecoder& decoder,
                          const std::optional<std::string>& password)
{
    if (!header || header->encrypted || !header->hasDatabasePassword() || !decoder.catalogueRead())
        return jet::ReaderExit::Ok;
    if (!password)
        return jet::ReaderExit::PasswordNeeded;
    return jet::matchesDatabasePassword(*header, *password) ? jet::ReaderExit::Ok : jet::ReaderExit::WrongPassword;
}

int run(const jet::NativePath& path, const std::string& tableName, bool passwordOnInput)
{
    std::optional<std::string> password;
    if (passwordOnInput && !readPassword(password.emplace()))
        return jet::ReaderExit::Usage;
    jet::AccessFile file;
    if (const int opened = file.open(path); opened != jet::ReaderExit::Ok)
        return opened;
    jet::MdbDecoder::loadSystemData(file.bytes(), file.size());
    if (!jet::crypto::initialize())
        return jet::ReaderExit::CryptoUnavailable;
    if (!jet::sandbox::confine(file.size()))
        return jet::ReaderExit::Unconfined;
    const std::optional<jet::FileHeader> header = jet::readFileHeader(file.bytes(), file.size());
    int unlocked = unlock(file, header, password);
    if (unlocked == jet::ReaderExit::Ok)
        if (const int handled = file.openHandle(); handled != jet::ReaderExit::Ok)
            unlocked = handled;
    std::optional<jet::MdbDecoder> decoder;
    if (unlocked == jet::ReaderExit::Ok) {
        decoder.emplace(file.handle(), file.bytes(), file.size());
        unlocked = checkDatabasePassword(header, *decoder, password);
    }
    if (password)
        jet::crypto::wipe(password->data(), password->size());
    if (unlocked != jet::ReaderExit::Ok)
        return unlocked;
    jet::wire::StreamWriter out(fileno(stdout));
    switch (decoder->decode(tableName, out)) {
    case jet::DecodeStatus::Ok:
        return jet::ReaderExit::Ok;
    case jet::DecodeStatus::Stopped:
        return jet::ReaderExit::OutputClosed;
    case jet::DecodeStatus::NoSuchTable:
        return jet::ReaderExit::NoSuchTable;
    case jet::DecodeStatus::LinkedTable:
        return out.linkNotice(decoder->linkedTable().database, decoder->linkedTable().foreignName)
                   ? jet::ReaderExit::LinkedTable
                   : jet::ReaderExit::OutputClosed;
    case jet::DecodeStatus::Damaged:
        break;
    }
    return jet::ReaderExit::Damaged;
}

}  // namespace

namespace jet {

int readerMain(const std::vector<std::string>& arguments, const std::vector<NativePath>& files)
{
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::printf("velk-mdbread %s\n", VELK_VERSION);
        return ReaderExit::Ok;
    }
    if (arguments.size() == 2)
        return run(files[0], arguments[1], false);
    if (arguments.size() == 3 && arguments[0] == "--password-stdin")
        return run(files[1], arguments[2], true);
    std::fprintf(stderr, "uso: velk-mdbread [--password-stdin] <archivo> <tabla> | --version\n");
    return ReaderExit::Usage;
}

}  // namespace jet
