#include "LongValues.h"

#include <cstring>

namespace jet {

namespace {

constexpr std::size_t kHeader = 12;  // MDB_MEMO_OVERHEAD
constexpr std::uint32_t kInline = 0x80000000u;
constexpr std::uint32_t kSinglePage = 0x40000000u;
constexpr std::uint32_t kLength = 0x00ffffffu;
constexpr std::size_t kChainLink = 4;  // each record of a chain starts with the page and row of the next

template <class T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

bool LongValues::read(const unsigned char* header, std::size_t size, std::string& value)
{
    value.clear();
    if (size < kHeader)
        return true;  // no content: the empty value
    const std::uint32_t flags = load<std::uint32_t>(header);
    const std::size_t length = flags & kLength;
    if (flags & kInline) {
        if (size - kHeader != length)
            return false;
        value.assign(reinterpret_cast<const char*>(header) + kHeader, length);
        return true;
    }
    std::int32_t pageRow = load<std::int32_t>(header + 4);
    const char* record = nullptr;
    std::size_t recordSize = 0;
    if (flags & kSinglePage) {
        if (!findRecord(pageRow, record, recordSize) || recordSize != length)
            return false;
        value.assign(record, recordSize);
        return true;
    }
    if (flags & ~kLength)
        return false;  // flags this format does not have
    // Each record of the chain brings at least one byte, and no byte beyond the length: the
    // chain ends within the length, and a chain that loops runs past it.
    value.reserve(length);
    while (pageRow != 0) {
        if (!findRecord(pageRow, record, recordSize) || recordSize <= kChainLink
            || value.size() + (recordSize - kChainLink) > length)
            return false;
        value.append(record + kChainLink, recordSize - kChainLink);
        pageRow = load<std::int32_t>(reinterpret_cast<const unsigned char*>(record));
    }
    return value.size() == length;
}

// The record at pageRow (page number << 8 | record number on the page), on a page of long values
// that holds together, and not deleted.
bool LongValues::findRecord(std::int32_t pageRow, const char*& record, std::size_t& size)
{
    const unsigned char* page = pages_.longValuePage(std::uint32_t(pageRow) >> 8);
    page::Record found;
    if (!page || !page::record(page, pages_.layout(), std::uint32_t(pageRow) & 0xff, found) || found.deleted)
        return false;
    record = reinterpret_cast<const char*>(page + found.start);
    size = found.size;
    return true;
}

}  // namespace jet
