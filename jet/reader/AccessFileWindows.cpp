// The file mapped with a file mapping; libmdb opens the file itself (see openHandle).
#include "AccessFile.h"

#include "ReaderExit.h"

#include "DecipheredCopy.h"

#include <windows.h>

namespace jet {

namespace {

// The path in the ANSI code page; empty when that code page cannot spell it.
std::string ansi(const std::wstring& path)
{
    BOOL lossy = FALSE;
    const int bytes = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, nullptr, 0, nullptr, &lossy);
    if (bytes <= 1 || lossy)
        return {};
    std::string out(std::size_t(bytes - 1), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, out.data(), bytes, nullptr, nullptr);
    return out;
}

// The short 8.3 form of the path, plain ASCII; empty when the file system keeps no short names.
std::wstring shortForm(const std::wstring& path)
{
    const DWORD units = ::GetShortPathNameW(path.c_str(), nullptr, 0);
    if (units == 0)
        return {};
    std::wstring out(units, L'\0');
    const DWORD written = ::GetShortPathNameW(path.c_str(), out.data(), units);
    if (written == 0 || written >= units)
        return {};
    out.resize(written);
    return out;
}

}  // namespace

int AccessFile::open(const std::wstring& path)
{
    path_ = path;
    WIN32_FILE_ATTRIBUTE_DATA info {};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info))
        return ReaderExit::FileMissing;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return ReaderExit::NotAccess;
    // Shared for writing and deleting too: the owner may have the catalogue open in Access.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ReaderExit::FileUnreadable;
    LARGE_INTEGER size {};
    const bool sized = ::GetFileSizeEx(file, &size);
    if (!sized || size.QuadPart == 0) {
        ::CloseHandle(file);
        return sized ? ReaderExit::NotAccess : ReaderExit::FileUnreadable;
    }
    const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ::CloseHandle(file);  // the mapping keeps the file open
    if (!mapping)
        return ReaderExit::FileUnreadable;
    data_ = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ::CloseHandle(mapping);  // the view keeps the mapping
    if (!data_)
        return ReaderExit::FileUnreadable;
    size_ = std::uint64_t(size.QuadPart);
    return ReaderExit::Ok;
}

// libmdb for Windows cannot read pages from memory (it has no fmemopen): it opens the file itself,
// with fopen, from a path in the ANSI code page. A name that code page cannot spell goes by its
// short 8.3 form. What it reads of an encrypted file comes from the deciphered copy.
int AccessFile::openHandle()
{
    if (!deciphered_.empty())
        serveReadsFrom(deciphered_.data(), deciphered_.size());
    std::string name = ansi(path_);
    if (name.empty())
        name = ansi(shortForm(path_));
    if (name.empty())
        return ReaderExit::FileUnreadable;
    mdb_ = mdb_open(name.c_str(), MDB_NOFLAGS);
    return mdb_ ? ReaderExit::Ok : ReaderExit::NotAccess;
}

AccessFile::~AccessFile()
{
    if (mdb_)
        mdb_close(mdb_);
    if (data_)
        ::UnmapViewOfFile(data_);
}

}  // namespace jet
