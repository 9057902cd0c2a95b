/*
 * Decides whether a table's usage map can be trusted before libmdb walks it. The map's first byte
 * picks its kind, and each kind has its own check. Every bitmap must claim no page at or past the
 * file's last page. A list of map pages must also name only real usage-map pages, each at most
 * once. lastClaimed finds a bitmap's highest set bit, so only the furthest claim is compared with
 * the page count.
 */
#include "UsageMap.h"

#include <algorithm>
#include <vector>

namespace jet {

namespace {

constexpr unsigned char kBitmapFromAPage = 0;
constexpr unsigned char kListOfMapPages = 1;
constexpr std::size_t kBitmapFromAPageHeader = 5;  // the kind, then the first page
constexpr std::size_t kMapPageHeader = 4;

std::uint32_t load32(const unsigned char* p)
{
    // Little-endian: the bytes 01 02 00 00 give 0x0201, that is 513.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The last page a bitmap claims, counting from its first; -1 when it claims none.
std::int64_t lastClaimed(const unsigned char* bitmap, std::size_t bytes)
{
    // Scanning from the last byte down means the first set bit met is the highest; for example,
    // bit 7 of byte 2 gives 23.
    for (std::size_t byte = bytes; byte-- > 0;)
        if (bitmap[byte] != 0)
            for (int bit = 7; bit >= 0; --bit)
                if (bitmap[byte] & (1u << bit))
                    return std::int64_t(byte) * 8 + bit;
    return -1;
}

bool bitmapFromAPageSound(std::string_view map, const PageSource& pages)
{
    if (map.size() < kBitmapFromAPageHeader)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(map.data());
    const std::int64_t last = lastClaimed(bytes + kBitmapFromAPageHeader, map.size() - kBitmapFromAPageHeader);
    // The first page is in bytes 1 to 4, and bit n claims that page plus n. With first page 10 and
    // highest bit 5, page 15 is claimed, so the file needs at least 16 pages.
    return last < 0 || std::int64_t(load32(bytes + 1)) + last < std::int64_t(pages.pageCount());
}

bool listOfMapPagesSound(std::string_view map, PageSource& pages, page::Layout layout)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(map.data());
    // Each map page covers a fixed run of pages, so entry n starts at n times this count.
    const std::uint64_t pagesPerMapPage = (layout.pageSize - kMapPageHeader) * 8;
    std::vector<std::uint32_t> seen;
    // Entries are four bytes after the kind byte; a trailing partial entry is ignored.
    for (std::size_t entry = 0; 1 + 4 * entry + 4 <= map.size(); ++entry) {
        const std::uint32_t mapPage = load32(bytes + 1 + 4 * entry);
        // A zero entry has no map page for its range and claims nothing.
        if (mapPage == 0)
            continue;
        if (std::find(seen.begin(), seen.end(), mapPage) != seen.end())
            return false;
        seen.push_back(mapPage);
        const unsigned char* page = pages.page(mapPage);
        if (!page || page[0] != page::kUsageMapPage)
            return false;
        const std::int64_t last = lastClaimed(page + kMapPageHeader, layout.pageSize - kMapPageHeader);
        if (last >= 0 && std::uint64_t(entry) * pagesPerMapPage + std::uint64_t(last) >= pages.pageCount())
            return false;
    }
    return true;
}

}  // namespace

bool usageMapSound(std::string_view map, PageSource& pages, page::Layout layout)
{
    if (map.empty())
        return false;
    switch (static_cast<unsigned char>(map.front())) {
    case kBitmapFromAPage:
        return bitmapFromAPageSound(map, pages);
    case kListOfMapPages:
        return listOfMapPagesSound(map, pages, layout);
    default:
        return false;
    }
}

}  // namespace jet
