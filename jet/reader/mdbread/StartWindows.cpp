// The reader's start on Windows: the command line in UTF-16 (wmain), which names any file
// whatever the code page.
#include "Start.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// An argument as libmdb holds names: UTF-8.
std::string utf8(const wchar_t* text)
{
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return {};
    std::string out(std::size_t(bytes - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stdin), _O_BINARY);  // a password on standard input, byte for byte
    // A reader that a damaged file makes crash ends quietly, without the system's crash dialog.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    std::vector<std::string> arguments;
    std::vector<std::wstring> files;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(utf8(argv[i]));
        files.emplace_back(argv[i]);
    }
    return jet::readerMain(arguments, files);
}
