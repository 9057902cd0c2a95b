/*
 * Reads a Jet data page's record table. recordCount and start read little-endian 16-bit fields
 * from the format's offset. wellFormed checks the whole table once, and record then derives each
 * record's bounds from its own start and its predecessor's.
 */
#include "DataPage.h"

#include <cstring>

namespace jet::page {

namespace {

std::uint16_t start(const unsigned char* page, Layout layout, unsigned row)
{
    // Starts follow the two-byte count, two bytes each.
    const unsigned char* at = page + layout.rowCountOffset + 2 + 2 * std::size_t(row);
    return std::uint16_t(at[0] | at[1] << 8);
}

}  // namespace

unsigned recordCount(const unsigned char* page, Layout layout)
{
    const unsigned char* at = page + layout.rowCountOffset;
    return unsigned(at[0] | at[1] << 8);
}

bool wellFormed(const unsigned char* page, Layout layout)
{
    const unsigned count = recordCount(page, layout);
    const std::size_t tableEnd = layout.rowCountOffset + 2 + 2 * std::size_t(count);
    if (tableEnd > layout.pageSize)
        return false;
    std::size_t end = layout.pageSize;
    for (unsigned row = 0; row < count; ++row) {
        const std::size_t begin = start(page, layout, row) & kStartMask;
        // Equal starts are allowed, giving an empty record.
        if (begin < tableEnd || begin > end)
            return false;
        end = begin;
    }
    return true;
}

bool record(const unsigned char* page, Layout layout, unsigned row, Record& out)
{
    if (row >= recordCount(page, layout))
        return false;
    const std::uint16_t raw = start(page, layout, row);
    // Example: in a 4096-byte page, row 0 starting at 4000 has size 96, and row 1 starting at 3900
    // has size 100.
    const std::size_t end = row == 0 ? layout.pageSize : start(page, layout, row - 1) & kStartMask;
    out.start = raw & kStartMask;
    out.size = end - out.start;
    out.deleted = (raw & kDeletedRecord) != 0;
    return true;
}

bool holdsLongValues(const unsigned char* page)
{
    // A data page whose four bytes at offset 4 spell "LVAL".
    return page[0] == kDataPage && std::memcmp(page + 4, "LVAL", 4) == 0;
}

}  // namespace jet::page
